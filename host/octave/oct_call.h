// The bridge from an oct-file's DEFUN_DLD entry to a gateway's mexFunction:
// one Octave call becomes one gateway call over the host calls of
// host/octave/oct_host.h, and the outputs the gateway made become the call's
// values without a copy.
#ifndef NOISE_HOST_OCTAVE_OCT_CALL_H
#define NOISE_HOST_OCTAVE_OCT_CALL_H

#include <octave/oct.h>

#include "host/octave/oct_host.h"

namespace noise {

using GatewayEntry = void (*)(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

// Calls `entry` with the inputs `args` and `nargout` outputs asked for (at
// least one slot, as a MEX host gives), and returns the outputs it stored.
// An error of the gateway leaves as Octave's error, prefixed with `module`
// as Octave's MEX interface shows it; blocks not yet returned are freed on
// the way.
octave_value_list callGateway(const char* module, GatewayEntry entry, const octave_value_list& args,
                              int nargout);

}  // namespace noise

#endif
