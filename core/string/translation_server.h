#pragma once

#include "core/string/ustring.h"

// Translation of engine texts for code that has no object at hand.
//
// No translation server exists yet in this build, so the message comes back
// unchanged (sharing its buffer), which is what the translation path gives
// for a text without a server.
String translate_message(const String &p_message, const String &p_context = String());
