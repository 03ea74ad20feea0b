#pragma once

#include <CL/cl.h>

namespace solvandra {

// The OpenCL entry points the edge detectors call, taken from the system's ICD loader the first
// time they are asked for, so a session that never measures on a device never maps it.
class OpenClLibrary {
public:
    // Loaded once; nullptr when there is no loader or it lacks one of the entry points.
    static const OpenClLibrary* shared();

    decltype(&::clGetPlatformIDs) getPlatformIDs = nullptr;
    decltype(&::clGetDeviceIDs) getDeviceIDs = nullptr;
    decltype(&::clCreateContext) createContext = nullptr;
    decltype(&::clCreateCommandQueue) createCommandQueue = nullptr;
    decltype(&::clCreateProgramWithSource) createProgramWithSource = nullptr;
    decltype(&::clBuildProgram) buildProgram = nullptr;
    decltype(&::clCreateKernel) createKernel = nullptr;
    decltype(&::clSetKernelArg) setKernelArg = nullptr;
    decltype(&::clCreateBuffer) createBuffer = nullptr;
    decltype(&::clEnqueueNDRangeKernel) enqueueNDRangeKernel = nullptr;
    decltype(&::clEnqueueReadBuffer) enqueueReadBuffer = nullptr;
    decltype(&::clFinish) finish = nullptr;
    decltype(&::clReleaseContext) releaseContext = nullptr;
    decltype(&::clReleaseCommandQueue) releaseCommandQueue = nullptr;
    decltype(&::clReleaseProgram) releaseProgram = nullptr;
    decltype(&::clReleaseKernel) releaseKernel = nullptr;
    decltype(&::clReleaseMemObject) releaseMemObject = nullptr;
    decltype(&::clReleaseEvent) releaseEvent = nullptr;

private:
    OpenClLibrary() = default;
};

} // namespace solvandra
