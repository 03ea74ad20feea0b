#pragma once

// Why a file could not be read or written, in a sentence the user can act on. Free of Qt, so the
// movie writer's module uses it too.
#include <cerrno>
#include <cstring>
#include <string>

namespace solvandra {

enum class FileAccess { read, write };

// The cause of a failed read or write of `path` with the system's error number: "The disk is
// full.", "The folder “/x” cannot be written." and so on; the system's own text for the rest.
inline std::string fileErrorCause(int errorNumber, const std::string& path, FileAccess access = FileAccess::write)
{
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string quotedFolder = "\u201C" + folder + "\u201D";
    const std::string quotedName = "\u201C" + name + "\u201D";
    if (access == FileAccess::read) {
        switch (errorNumber) {
        case ENOENT:
            return "The file " + quotedName + " does not exist.";
        case EACCES:
        case EPERM:
            return "The file " + quotedName + " cannot be read.";
        default:
            break;
        }
    }
    switch (errorNumber) {
    case ENOSPC:
        return "The disk is full.";
    case EDQUOT:
        return "Your disk quota is used up.";
    case EFBIG:
        return "The file is larger than the disk or the system allows.";
    case EROFS:
        return "The folder " + quotedFolder + " is on a read-only disk.";
    case EACCES:
    case EPERM:
        return "The folder " + quotedFolder + " cannot be written.";
    case ENOENT:
    case ENOTDIR:
        return "The folder " + quotedFolder + " does not exist.";
    case EEXIST:
        return "A file named " + quotedName + " exists already.";
    case EISDIR:
        return quotedName + " is a folder, not a file.";
    case ENAMETOOLONG:
        return "The file name is too long.";
    case ENOMEM:
        return "The memory ran out.";
    case EIO:
        return "The disk could not be read or written.";
    default:
        break;
    }
    std::string text = std::strerror(errorNumber);
    return text + ".";
}

} // namespace solvandra
