/*
 * Edits a camera's XML file as plain text, without a parser. The constructor loads the default
 * tree into text_; each setter locates an entry by name and overwrites what stands between the
 * tags of an element after it. Edits accumulate, so one object can serve several versions of the
 * file in turn.
 */
#include "camera_file.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace demo {

CameraFile::CameraFile() {
    std::ifstream defaults(PIXTUNE_DEFAULT_TREE);
    text_.assign(std::istreambuf_iterator<char>(defaults), {});
}

// Replaces the whole list, so stages from an earlier call are gone.
void CameraFile::SetStages(const std::vector<std::string>& stages) {
    std::string entries = "\n";
    for (const std::string& stage : stages) entries += "    <Stage Name=\"" + stage + "\"/>\n";
    Replace(text_.find("<Category Name=\"Pipeline\">"), "Category", entries + "  ");
}

void CameraFile::SetValue(const std::string& category, const std::string& key, double value) {
    // A stream writes 15 as "15", where std::to_string would give "15.000000".
    Replace(Find(category, key), "CurValue", (std::ostringstream() << value).str());
}

void CameraFile::SetValues(const std::string& category, const std::string& key,
                           std::span<const int32_t> values) {
    size_t position = Find(category, key);
    // Each search starts behind the value just written, so the values fill successive elements.
    for (const int32_t value : values) position = Replace(position, "Value", std::to_string(value));
}

void CameraFile::SetFileName(const std::string& category, const std::string& key,
                             const std::filesystem::path& file) {
    // CDATA keeps a path with & or < valid XML.
    Replace(Find(category, key), "FileName", "<![CDATA[" + file.string() + "]]>");
}

size_t CameraFile::Find(const std::string& category, const std::string& key) const {
    // Searching from the category skips keys of the same name in earlier ones.
    return text_.find(" Name=\"" + key + "\" ", text_.find("<Category Name=\"" + category + "\">"));
}

size_t CameraFile::Replace(size_t from, const std::string& tag, const std::string& text) {
    const size_t start = text_.find('>', text_.find("<" + tag, from)) + 1;
    text_.replace(start, text_.find("</" + tag + ">", start) - start, text);
    return start + text.size();
}

}  // namespace demo
