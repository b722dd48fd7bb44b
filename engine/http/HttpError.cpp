// Names of the HTTP error kinds, for log lines and test output.
#include "engine/http/HttpError.h"

namespace engine {

const char* toString(HttpError error) {
    switch (error) {
        case HttpError::None: return "none";
        case HttpError::Refused: return "refused";
        case HttpError::Timeout: return "timeout";
        case HttpError::TooLarge: return "too large";
        case HttpError::Redirect: return "redirect";
        case HttpError::Tls: return "tls";
        case HttpError::Cancelled: return "cancelled";
        case HttpError::Other: return "other";
    }
    return "other";
}

}  // namespace engine
