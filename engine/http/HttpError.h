// The ways an HTTP request can end without a usable answer.
#pragma once

namespace engine {

enum class HttpError {
    None,      // an answer arrived (any status; check HttpResponse::status)
    Refused,   // connection refused or host unreachable
    Timeout,   // connect, total or low-speed time-out
    TooLarge,  // the body went past the size cap
    Redirect,  // the server answered with a redirect, which is not followed
    Tls,       // certificate or handshake failure
    Cancelled, // the client was shut down before the request ended
    Other,     // anything else (bad URL, resolver failure, ...)
};

const char* toString(HttpError error);

}  // namespace engine
