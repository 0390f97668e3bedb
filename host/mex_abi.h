/* The host calls that the modules use, declared with the C binary interface
 * of MATLAB's MEX API on 64-bit Linux and 64-bit Windows (the same there:
 * one calling convention, 64-bit size_t, 32-bit int): sizes are size_t,
 * logical answers are a one-byte bool, and the "_700" variants take 32-bit
 * int sizes.
 * Written from what the modules rely on; only these calls are declared. */
#ifndef NOISE_HOST_MEX_ABI_H
#define NOISE_HOST_MEX_ABI_H

#include <stddef.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque: the modules only ever hold pointers to host arrays. */
typedef struct mxArray_tag mxArray;

typedef enum { mxREAL = 0, mxCOMPLEX = 1 } mxComplexity;

/* libmex */
void mexErrMsgTxt(const char* message); /* raises an error; never returns */

/* libmx */
size_t mxGetM(const mxArray* array);
size_t mxGetN(const mxArray* array);
bool mxIsDouble(const mxArray* array);
bool mxIsComplex(const mxArray* array);
bool mxIsSparse(const mxArray* array);
double* mxGetPr(const mxArray* array);
mxArray* mxCreateDoubleMatrix_700(int rows, int columns, mxComplexity complexity);
int mxSetDimensions_700(mxArray* array, const int* dims, int ndims);
void* mxMalloc(size_t bytes);
void mxSetPr(mxArray* array, double* data);

/* What a module exports and the host calls. */
typedef void (*mexFunctionEntry)(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);
typedef void (*mexApiVersionEntry)(unsigned int* builtByRelease, unsigned int* targetApiVersion);

#ifdef __cplusplus
}
#endif

#endif
