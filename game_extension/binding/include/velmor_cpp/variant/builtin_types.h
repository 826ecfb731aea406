#pragma once

// Every built-in value class of the library, for code that uses several.

#include <velmor_cpp/variant/array.h>
#include <velmor_cpp/variant/callable.h>
#include <velmor_cpp/variant/char_string.h>
#include <velmor_cpp/variant/dictionary.h>
#include <velmor_cpp/variant/node_path.h>
#include <velmor_cpp/variant/packed_arrays.h>
#include <velmor_cpp/variant/rid.h>
#include <velmor_cpp/variant/signal.h>
#include <velmor_cpp/variant/string.h>
#include <velmor_cpp/variant/string_name.h>
#include <velmor_cpp/variant/variant.h>
