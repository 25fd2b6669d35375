/*
 * Gives the HTTP verb for a request method, with GET as the fallback.
 */
#include "Request.h"

namespace rest {

const char* MethodName(Method method) {
    switch (method) {
        case Method::Get: return "GET";
        case Method::Post: return "POST";
        case Method::Put: return "PUT";
    }
    return "GET";
}

}  // namespace rest
