#pragma once

// Text and paths at the boundary with Windows, shared by the file and
// directory drivers. Every path and name crosses into Windows as UTF-16;
// native paths use backslashes and may carry the long-path prefix "\\?\",
// engine paths use "/" and never carry it.

#include "core/string/ustring.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// A String as the zero-terminated UTF-16 text a wide Windows call takes.
// The temporary made by utf16() lives until the end of the call it is
// written in.
#define WIDE(m_string) reinterpret_cast<LPCWSTR>((m_string).utf16().get_data())

inline String from_wide(const wchar_t *p_text, int p_len = -1) {
	return String::from_utf16(reinterpret_cast<const char16_t *>(p_text), p_len);
}

// A native path in engine form.
inline String native_to_engine_path(const String &p_native_path) {
	return p_native_path.trim_prefix("\\\\?\\").replace_char(U'\\', U'/');
}

// The process's current directory exactly as the system reports it.
inline String current_directory_native() {
	const DWORD size = GetCurrentDirectoryW(0, nullptr);
	if (size == 0) {
		return String();
	}
	Vector<wchar_t> buffer;
	buffer.resize(size);
	const DWORD len = GetCurrentDirectoryW(size, buffer.ptrw());
	return from_wide(buffer.ptr(), int(len));
}
