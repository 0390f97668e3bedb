// The stand-in libmex: an error call leaves the module by an exception that
// the loader catches, so it never returns into the module.
#include "tests/standin/standin.h"

NOISE_STANDIN_HOST_CALL void mexErrMsgTxt(const char* message) {
  standin::recordCall("mexErrMsgTxt", nullptr);
  throw standin::HostError(message == nullptr ? "" : message);
}
