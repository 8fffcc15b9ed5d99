// What a module writes to the log as it goes through the steps that all modules share. Every
// module has its own words for them, and stays silent where it leaves a message out.
#pragma once

#include <array>

#include "Tools/Log.h"

namespace pixtune {

// Each comment lists the arguments offered, in order. A format may stop short of the last.
struct ModuleWording {
    // Init
    Message unsupportedType;    // ISP type
    Message nullTreePath;       // none
    Message noReader;           // none
    Message treeFromResource;   // status of loading the tree
    Message treeFromFile;       // path, status
    Message tableFromResource;  // status of loading the tree and reading the category
    Message tableFromFile;      // path, status

    // GetValue and SetValue
    Message badGetValue;      // none
    Message badSetValue;      // none
    Message threadNumSet;     // key, value, status
    Message integerSet;       // key, value, status
    Message floatSet;         // key, value, status
    Message textSet;          // key, value, status
    Message integerArraySet;  // key, length, status
    Message floatArraySet;    // key, length, status

    // Sending a key to the library
    Message keyRefused;  // index, value, status
    Message keySent;     // index, value

    // Process
    Message unsupportedProcess;  // process type
    Message processFailed;       // ISP type, process type, status
    Message processDone;         // ISP type, process type
};

// The messages about a library instance differ in what they report, so each names its arguments.
enum class Fact { kStatus, kISPType, kModuEnable, kWidth, kHeight, kThreadNum, kContextSize };

struct InstanceMessage {
    Message message;
    std::array<Fact, 5> facts{};
};

struct InstanceWording {
    InstanceMessage poolFailed;
    InstanceMessage poolStarted;  // kThreadNum is the real count here, elsewhere the one asked for
    InstanceMessage sizeQueryFailed;
    InstanceMessage allocationFailed;
    InstanceMessage createFailed;
    InstanceMessage created;

    // After the first creation only.
    InstanceMessage initSucceeded;
    InstanceMessage initEnded;  // whatever the status

    Message destroyed;     // when there was an instance
    Message destroyEnded;  // whether there was or not
    Message deinitEnded;
};

}  // namespace pixtune
