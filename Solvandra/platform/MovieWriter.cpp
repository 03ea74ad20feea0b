#include "platform/MovieWriter.h"

#include "BuildInfo.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>

namespace solvandra {

namespace {

// The loaded module. Once loaded it stays for the life of the process: writers it made may still
// be finishing their movies on other threads when anything could unload it.
struct Module {
    std::mutex mutex;
    SolvandraCreateMovieWriter* create = nullptr;
    MovieWriter::Wrap wrap;
};

Module& module()
{
    static Module shared;
    return shared;
}

std::string executableDirectory()
{
    char buffer[4096];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    const std::string path(buffer, static_cast<std::size_t>(length));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Beside the executable's own tree first (the build tree, or an installed tree moved as a whole),
// then where the install put it.
std::vector<std::string> modulePaths()
{
    std::vector<std::string> paths;
    const std::string directory = executableDirectory();
    if (!directory.empty())
        paths.push_back(
            std::filesystem::path(directory + "/" + buildinfo::movieModuleFromExecutable).lexically_normal());
    if (paths.empty() || paths.front() != buildinfo::installedMovieModule)
        paths.push_back(buildinfo::installedMovieModule);
    return paths;
}

// Called with the module's mutex held. A module already in use stays the one used.
std::optional<std::string> open(Module& loaded, const std::string& path)
{
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = ::dlerror();
        return std::string(reason ? reason : path + ": cannot be loaded");
    }
    auto* version = reinterpret_cast<SolvandraMovieWriterInterface*>(::dlsym(handle, "solvandraMovieWriterInterface"));
    auto* create = reinterpret_cast<SolvandraCreateMovieWriter*>(::dlsym(handle, "solvandraCreateMovieWriter"));
    if (!version || !create || version() != MovieWriter::interfaceVersion) {
        ::dlclose(handle);
        return path + ": not the movie writer of this version of Solvandra";
    }
    if (!loaded.create)
        loaded.create = create;
    return std::nullopt;
}

} // namespace

std::optional<std::string> MovieWriter::load(const std::string& modulePath)
{
    Module& loaded = module();
    std::lock_guard lock(loaded.mutex);
    return open(loaded, modulePath);
}

std::optional<std::string> MovieWriter::load()
{
    Module& loaded = module();
    std::lock_guard lock(loaded.mutex);
    if (loaded.create)
        return std::nullopt;
    // The reason of the first place that has a file, else of the first place of all.
    std::optional<std::string> reason;
    for (const std::string& path : modulePaths()) {
        const bool exists = ::access(path.c_str(), F_OK) == 0;
        if (!exists && reason)
            continue;
        auto failure = open(loaded, path);
        if (!failure)
            return std::nullopt;
        if (!reason || exists)
            reason = std::move(failure);
        if (exists)
            break;
    }
    return reason;
}

std::unique_ptr<MovieWriter> MovieWriter::create(const std::string& path, const MovieSettings& settings,
                                                 std::string* error)
{
    if (auto reason = load()) {
        if (error)
            *error = "The movie writer could not be loaded: " + *reason;
        return nullptr;
    }
    std::string failure;
    std::unique_ptr<MovieWriter> writer(module().create(path.c_str(), &settings, &failure));
    if (!writer && error)
        *error = failure;
    MovieWriter::Wrap wrap;
    {
        std::lock_guard lock(module().mutex);
        wrap = module().wrap;
    }
    if (writer && wrap)
        writer = wrap(std::move(writer));
    return writer;
}

void MovieWriter::setWrap(Wrap wrap)
{
    std::lock_guard lock(module().mutex);
    module().wrap = std::move(wrap);
}

} // namespace solvandra
