// A camera's "ZtISPConfig.xml", made by editing the text of the default tree that Pixtune installs.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace demo {

class CameraFile {
public:
    CameraFile();

    void SetStages(const std::vector<std::string>& stages);
    void SetValue(const std::string& category, const std::string& key, double value);
    void SetValues(const std::string& category, const std::string& key,
                   std::span<const int32_t> values);
    void SetFileName(const std::string& category, const std::string& key,
                     const std::filesystem::path& file);

    [[nodiscard]] const std::string& Text() const { return text_; }

private:
    [[nodiscard]] size_t Find(const std::string& category, const std::string& key) const;

    // Replaces the text of the next element `tag`, and returns the position after it.
    size_t Replace(size_t from, const std::string& tag, const std::string& text);

    std::string text_;
};

}  // namespace demo
