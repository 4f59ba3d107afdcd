// The settings store: our stand-in for the per-user registry. One small text
// file, $XDG_CONFIG_HOME/velmora/settings (default ~/.config/velmora/), holds
// sections named like registry keys and NAME=VALUE lines:
//
//   [Control Panel\Desktop]
//   WheelScrollLines=3
//
// Values are text whatever they mean; readers parse them. The file is written
// crash-safely (a new file renamed over the old one), private to the user, and
// read with bounded effort: a file of more than kMaxStoreBytes is not read, and
// never replaced by a write.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/text.h"

namespace settings {

// A settings file holds a few lines; anything this big is not one.
constexpr std::uint64_t kMaxStoreBytes = 1 << 20;

// Path of the store file; VELMORA_SETTINGS_FILE overrides it (tests).
std::string StorePath();

// Reads `name` under `key` (compared without regard to case, like registry
// names). False when the file, the key or the value is missing, or the file
// cannot be read or is too big.
bool ReadValue(const CString& key, const CString& name, CString* value);

// Writes the value, creating the file and its folder as needed; other lines
// are kept. False when the file cannot be written, when a store that is there
// cannot be read whole (it is then left alone), or when CanStore refuses the words.
bool WriteValue(const CString& key, const CString& name, const CString& value);

// The same on the file's text, in memory: the first value of `name` in a
// section `key`, and the text with that value set.
bool FindValue(std::string_view text, const CString& key, const CString& name, CString* value);
std::string WithValue(std::string_view text, const CString& key, const CString& name, const CString& value);
// Whether the words would read back as written: no line breaks, no ']' in the
// key, and a name without '=', blank edges or a leading ';', '#' or '['.
bool CanStore(const CString& key, const CString& name, const CString& value);

}  // namespace settings
