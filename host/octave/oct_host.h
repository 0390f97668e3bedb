// The host calls of the gateways, served on GNU Octave's own types for the
// oct-file form of a module (host/octave/oct_call.cpp implements them). The
// gateways see these declarations and Octave's names of the MEX types only.
// Inputs are read in place, outputs are blocks that Octave's arrays adopt
// when the call returns, and an error unwinds the call with every block not
// yet adopted freed.
#ifndef NOISE_HOST_OCTAVE_OCT_HOST_H
#define NOISE_HOST_OCTAVE_OCT_HOST_H

#include <cstddef>

// mxComplexity, as Octave names it: in its own header from Octave 7 on,
// which its oct-file headers include; Octave 6 declares it only beside its
// MEX interface, which an oct-file does not include.
#if __has_include(<octave/mxtypes.h>)
#include <octave/mxtypes.h>
#else
typedef enum { mxREAL = 0, mxCOMPLEX = 1 } mxComplexity;
#endif

// Opaque, as Octave itself declares it: a call's input or output.
class mxArray;

// Raises an Octave error "<module>: <message>" and never returns.
[[noreturn]] void mexErrMsgTxt(const char* message);

std::size_t mxGetM(const mxArray* array);
std::size_t mxGetN(const mxArray* array);
bool mxIsDouble(const mxArray* array);
bool mxIsComplex(const mxArray* array);
bool mxIsSparse(const mxArray* array);
double* mxGetPr(const mxArray* array);
mxArray* mxCreateDoubleMatrix_700(int rows, int columns, mxComplexity complexity);
int mxSetDimensions_700(mxArray* array, const int* dims, int ndims);
void* mxMalloc(std::size_t bytes);
void mxSetPr(mxArray* array, double* data);

#endif
