/*
 * Loads the OpenCL library once and resolves a fixed set of its entry points into one
 * OpenClLibrary. shared() returns that object, or nullptr when the library does not load or any
 * entry point is missing. Every later call returns the same result without trying again.
 */
#include "services/OpenClLibrary.h"

#include <QLibrary>

#include <memory>

namespace solvandra {

const OpenClLibrary* OpenClLibrary::shared()
{
    // Never unloaded: the driver's own threads may outlive static destruction at exit. The
    // loader is kept with the entry points it resolved.
    static QLibrary* loader = nullptr;
    static const OpenClLibrary* const library = []() -> const OpenClLibrary* {
        // With version 1, QLibrary looks for the library's major-version-1 file name on Unix.
        auto opened = std::make_unique<QLibrary>("OpenCL", 1);
        if (!opened->load())
            return nullptr;
        // Released only after a successful load; if the load fails, the unique_ptr deletes the
        // loader.
        loader = opened.release();
        auto* cl = new OpenClLibrary;
        bool complete = true;
        // Stores each resolved address cast to its member's type. One missing name clears
        // complete, but every remaining name is still resolved.
        const auto take = [&](auto& entry, const char* name) {
            entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(loader->resolve(name));
            complete = complete && entry;
        };
        take(cl->getPlatformIDs, "clGetPlatformIDs");
        take(cl->getDeviceIDs, "clGetDeviceIDs");
        take(cl->createContext, "clCreateContext");
        take(cl->createCommandQueue, "clCreateCommandQueue");
        take(cl->createProgramWithSource, "clCreateProgramWithSource");
        take(cl->buildProgram, "clBuildProgram");
        take(cl->createKernel, "clCreateKernel");
        take(cl->setKernelArg, "clSetKernelArg");
        take(cl->createBuffer, "clCreateBuffer");
        take(cl->enqueueNDRangeKernel, "clEnqueueNDRangeKernel");
        take(cl->enqueueReadBuffer, "clEnqueueReadBuffer");
        take(cl->finish, "clFinish");
        take(cl->releaseContext, "clReleaseContext");
        take(cl->releaseCommandQueue, "clReleaseCommandQueue");
        take(cl->releaseProgram, "clReleaseProgram");
        take(cl->releaseKernel, "clReleaseKernel");
        take(cl->releaseMemObject, "clReleaseMemObject");
        take(cl->releaseEvent, "clReleaseEvent");
        if (!complete) {
            // Only the table is deleted; the loaded library stays loaded.
            delete cl;
            return nullptr;
        }
        return cl;
    }();
    return library;
}

} // namespace solvandra
