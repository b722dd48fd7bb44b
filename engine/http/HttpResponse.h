// The result of one HTTP request, as delivered on the frame thread.
#pragma once

#include <string>

#include "engine/http/HttpError.h"

namespace engine {

struct HttpResponse {
    HttpError error = HttpError::None;
    int status = 0;        // the HTTP status code, 0 when no answer arrived
    std::string body;      // the answer's body (empty on error)
    std::string message;   // a readable reason when error != None

    bool ok() const { return error == HttpError::None && status >= 200 && status < 300; }
};

}  // namespace engine
