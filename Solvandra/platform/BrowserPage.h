#pragma once

#include "base/Template.h"

#include <QString>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace solvandra {

// A page of the bundle shown in the browser: the template "<name>.html" rendered with the texts of
// "<name>.js", "<name>.css" and of a data script to put inside the page (and their paths), the
// page and the data script written into a folder of the user's private cache (see PrivateFiles).
// The template is read at the first page that gets that far and kept for the run, absent or not.
class BrowserPage {
public:
    // The step that failed, in the order they are taken.
    enum class Failure {
        missingJSAndCSS,
        unableToWriteShortcutDataJS,
        unableToRenderTemplateHTML,
        unableToSaveHTML,
    };

    // Where a page resource of the bundle is: the path of "name.type", or none.
    using ResourceLookup = std::function<std::optional<QString>(const QString& name, const QString& type)>;

    struct Files {
        QString folder; // in the private cache
        QString dataFile;
        QString dataPrefix; // the script text before the data
        QString pageFile;
    };

    // A failed step and its cause, in words for the user.
    struct Problem {
        Failure failure;
        QString reason;
    };

    // What writing the page needs from the bundle and the private folder.
    struct Prepared {
        QString folder;
        QString scriptPath, stylePath;
        QString script, style;
    };

    BrowserPage(QString name, Files files, ResourceLookup lookup);

    // Writes `data` as the data script and the rendered page, then opens the page. The template is
    // given, besides `values`, the paths "cssFile", "scriptFile" and "dataFile" (a file URL) and
    // the texts to place, unescaped, inside its elements: "inlineStyle" in a <style>, and
    // "inlineData" (the data script) and "inlineScript" each in a <script>; none of them can end
    // its element early. A script or style sheet that cannot be read counts as missing. Files
    // written before a failed step stay. On failure, *reason (when given) says why.
    std::optional<Failure> open(const std::string& data, std::map<std::string, std::string> values = {},
                                QString* reason = nullptr);

    // open() in its parts, for a page whose data takes long to make. prepare() reads the script and
    // style sheet and makes the private folder (on the main thread: it reads the environment);
    // write() writes the data script and the page and gives the page's path, on any thread, one
    // call at a time per page.
    std::variant<Prepared, Problem> prepare() const;
    std::variant<QString, Problem> write(const Prepared& prepared, const std::string& data,
                                         std::map<std::string, std::string> values);

    // A failure as the case of the same name of a caller's own error enumeration.
    template <class Error> static Error as(Failure failure)
    {
        switch (failure) {
        case Failure::missingJSAndCSS:
            return Error::missingJSAndCSS;
        case Failure::unableToWriteShortcutDataJS:
            return Error::unableToWriteShortcutDataJS;
        case Failure::unableToRenderTemplateHTML:
            return Error::unableToRenderTemplateHTML;
        case Failure::unableToSaveHTML:
            break;
        }
        return Error::unableToSaveHTML;
    }

private:
    QString name_;
    Files files_;
    ResourceLookup lookup_;
    std::mutex writing_;
    std::optional<std::optional<Template>> template_; // guarded by writing_
};

} // namespace solvandra
