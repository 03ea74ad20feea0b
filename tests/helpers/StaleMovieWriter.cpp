// A movie-writer module of another build: it answers with another interface version, so the
// application must refuse it rather than call into it.
#include "platform/MovieWriter.h"

extern "C" {

__attribute__((visibility("default"))) int solvandraMovieWriterInterface()
{
    return solvandra::MovieWriter::interfaceVersion + 1;
}

__attribute__((visibility("default"))) solvandra::MovieWriter*
solvandraCreateMovieWriter(const char*, const solvandra::MovieSettings*, std::string* error)
{
    *error = "a stale module was called";
    return nullptr;
}

} // extern "C"
