// Writes a camera's "ZtISPConfig.xml": the default tree with stages and changed values.
//
//     CameraFile({"CFA", "Sharpen"}).Set("Sharpen", "Radius", "3").Install("SN1");
//     Handle pipeline(ZT_ISP_TYPE_PIPELINE, width, height, "Model;SN1");
#pragma once

#include <tinyxml2.h>

#include <string>
#include <vector>

namespace pixtune::host {

class CameraFile {
public:
    explicit CameraFile(const std::vector<std::string>& stages);

    // The current value or the file name; for an array, its values with blanks between them.
    CameraFile& Set(const char* category, const char* key, const std::string& text);

    // Appends an entry, given as XML, to a category.
    CameraFile& Add(const char* category, const char* xml);

    // Removes a key or, without one, the whole category.
    CameraFile& Remove(const char* category, const char* key = nullptr);

    [[nodiscard]] std::string Text() const;

    // Writes the file into the folder of that camera or model.
    void Install(const std::string& camera) const { InstallText(camera, Text()); }
    static void InstallText(const std::string& camera, const std::string& text);

private:
    tinyxml2::XMLElement& Find(const char* category, const char* key = nullptr);

    tinyxml2::XMLDocument tree_;
};

}  // namespace pixtune::host
