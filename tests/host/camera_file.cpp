/*
 * Edits a camera's configuration as an XML tree in memory. The constructor parses the built-in
 * default and appends the stages, Set, Add and Remove change entries that Find locates by their
 * "Name" attribute, and Text prints the result for InstallText to write under the home folder. A
 * name that the tree lacks throws.
 */
#include "host/camera_file.h"

#include <sstream>
#include <stdexcept>

#include "host/home.h"

namespace pixtune::host {
namespace {

using tinyxml2::XMLElement;

constexpr char kDefaultTree[] = {
#include "DefaultTree.inc"
};

XMLElement& ChildNamed(XMLElement& parent, const char* name) {
    for (XMLElement* child = parent.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (child->Attribute("Name", name) != nullptr) return *child;
    }
    throw std::invalid_argument(std::string("the tree has no ") + name);
}

}  // namespace

CameraFile::CameraFile(const std::vector<std::string>& stages) {
    tree_.Parse(kDefaultTree, sizeof(kDefaultTree));
    for (const std::string& stage : stages) {
        // New elements go to the end, so the stages keep the order of the list.
        Find("Pipeline").InsertNewChildElement("Stage")->SetAttribute("Name", stage.c_str());
    }
}

CameraFile& CameraFile::Set(const char* category, const char* key, const std::string& text) {
    XMLElement& parameter = Find(category, key);
    for (const char* tag : {"CurValue", "FileName"}) {
        if (XMLElement* value = parameter.FirstChildElement(tag)) value->SetText(text.c_str());
    }
    std::istringstream words(text);
    std::string word;
    // Each word goes to the next "Value" element, and the shorter side ends the loop: "8 9" on
    // four elements changes two and leaves two as they were.
    for (XMLElement* value = parameter.FirstChildElement("Value");
         value != nullptr && words >> word; value = value->NextSiblingElement("Value")) {
        value->SetText(word.c_str());
    }
    return *this;
}

CameraFile& CameraFile::Add(const char* category, const char* xml) {
    tinyxml2::XMLDocument entry;
    if (entry.Parse(xml) != tinyxml2::XML_SUCCESS) throw std::invalid_argument(xml);
    // A tinyxml2 node belongs to the document that allocated it, and `entry` dies on return, so
    // the tree needs a clone of its own.
    Find(category).InsertEndChild(entry.RootElement()->DeepClone(&tree_));
    return *this;
}

CameraFile& CameraFile::Remove(const char* category, const char* key) {
    // Frees the element with all its children; references to them from an earlier Find are then
    // invalid.
    tree_.DeleteNode(&Find(category, key));
    return *this;
}

std::string CameraFile::Text() const {
    tinyxml2::XMLPrinter printer;
    tree_.Print(&printer);
    return printer.CStr();
}

void CameraFile::InstallText(const std::string& camera, const std::string& text) {
    WriteFile((HomeFolder() / "Tunebench").string() + "/" + camera + "/ZtISPConfig.xml", text);
}

XMLElement& CameraFile::Find(const char* category, const char* key) {
    XMLElement& found = ChildNamed(*tree_.RootElement(), category);
    return key == nullptr ? found : ChildNamed(found, key);
}

}  // namespace pixtune::host
