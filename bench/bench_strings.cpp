// String operations beside the same work on standard strings: UTF-8
// decoding and encoding, searching, splitting and hashing of a mixed-script
// text of about 64 KiB.

#include "core/string/ustring.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// Words of one, two, three and four UTF-8 bytes per character, separated by
// ", ".
const std::string &utf8_text() {
	static std::string text;
	if (text.empty()) {
		const char *words[] = { "engine", "gr\xc3\xb6\xc3\x9f" "e", "\xe6\xbc\xa2\xe5\xad\x97", "\xf0\x9f\x98\x80", "frame", "\xd0\xbc\xd0\xb8\xd1\x80" };
		size_t i = 0;
		while (text.size() < 65536) {
			text += words[i % 6];
			text += ", ";
			i++;
		}
		text += "needle";
	}
	return text;
}

// Plain UTF-8 to UTF-32 loop for well-formed input.
std::u32string decode_utf8(const std::string &p_text) {
	std::u32string out;
	out.reserve(p_text.size());
	const unsigned char *s = reinterpret_cast<const unsigned char *>(p_text.data());
	const size_t n = p_text.size();
	size_t i = 0;
	while (i < n) {
		const unsigned char c = s[i];
		if (c < 0x80) {
			out.push_back(c);
			i += 1;
		} else if (c < 0xE0) {
			out.push_back(char32_t(((c & 0x1F) << 6) | (s[i + 1] & 0x3F)));
			i += 2;
		} else if (c < 0xF0) {
			out.push_back(char32_t(((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F)));
			i += 3;
		} else {
			out.push_back(char32_t(((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F)));
			i += 4;
		}
	}
	return out;
}

std::string encode_utf8(const std::u32string &p_text) {
	std::string out;
	out.reserve(p_text.size() * 2);
	for (const char32_t c : p_text) {
		if (c < 0x80) {
			out.push_back(char(c));
		} else if (c < 0x800) {
			out.push_back(char(0xC0 | (c >> 6)));
			out.push_back(char(0x80 | (c & 0x3F)));
		} else if (c < 0x10000) {
			out.push_back(char(0xE0 | (c >> 12)));
			out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
			out.push_back(char(0x80 | (c & 0x3F)));
		} else {
			out.push_back(char(0xF0 | (c >> 18)));
			out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
			out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
			out.push_back(char(0x80 | (c & 0x3F)));
		}
	}
	return out;
}

// ---- UTF-8 decode ----

void BM_String_FromUtf8(benchmark::State &p_state) {
	const std::string &text = utf8_text();
	for (auto _ : p_state) {
		String s = String::from_utf8(text.data(), int(text.size()));
		benchmark::DoNotOptimize(s.get_data());
	}
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_String_FromUtf8);

void BM_String_AppendUtf8(benchmark::State &p_state) {
	const std::string &text = utf8_text();
	for (auto _ : p_state) {
		String s;
		s.append_utf8(text.data(), int(text.size()));
		benchmark::DoNotOptimize(s.get_data());
	}
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_String_AppendUtf8);

void BM_Std_DecodeUtf8(benchmark::State &p_state) {
	const std::string &text = utf8_text();
	for (auto _ : p_state) {
		std::u32string s = decode_utf8(text);
		benchmark::DoNotOptimize(s.data());
	}
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Std_DecodeUtf8);

// ---- UTF-8 encode ----

void BM_String_Utf8(benchmark::State &p_state) {
	const String s = String::from_utf8(utf8_text().data(), int(utf8_text().size()));
	for (auto _ : p_state) {
		CharString cs = s.utf8();
		benchmark::DoNotOptimize(cs.get_data());
	}
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * int64_t(utf8_text().size()));
}
BENCHMARK(BM_String_Utf8);

void BM_Std_EncodeUtf8(benchmark::State &p_state) {
	const std::u32string s = decode_utf8(utf8_text());
	for (auto _ : p_state) {
		std::string out = encode_utf8(s);
		benchmark::DoNotOptimize(out.data());
	}
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * int64_t(utf8_text().size()));
}
BENCHMARK(BM_Std_EncodeUtf8);

// ---- Find (the key sits at the very end) ----

void BM_String_Find(benchmark::State &p_state) {
	const String s = String::from_utf8(utf8_text().data(), int(utf8_text().size()));
	const String key("needle");
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(s.find(key));
	}
}
BENCHMARK(BM_String_Find);

void BM_Std_U32Find(benchmark::State &p_state) {
	const std::u32string s = decode_utf8(utf8_text());
	const std::u32string key = U"needle";
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(s.find(key));
	}
}
BENCHMARK(BM_Std_U32Find);

void BM_String_FindChar(benchmark::State &p_state) {
	const String s = String::from_utf8(utf8_text().data(), int(utf8_text().size()));
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(s.find_char(U'n', s.length() - 6));
		benchmark::DoNotOptimize(s.find_char(U'\U0001F601'));
	}
}
BENCHMARK(BM_String_FindChar);

void BM_Std_U32FindChar(benchmark::State &p_state) {
	const std::u32string s = decode_utf8(utf8_text());
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(s.find(U'n', s.size() - 6));
		benchmark::DoNotOptimize(s.find(U'\U0001F601'));
	}
}
BENCHMARK(BM_Std_U32FindChar);

// ---- Split at ", " ----

void BM_String_Split(benchmark::State &p_state) {
	const String s = String::from_utf8(utf8_text().data(), int(utf8_text().size()));
	for (auto _ : p_state) {
		Vector<String> parts = s.split(", ");
		benchmark::DoNotOptimize(parts.ptr());
	}
}
BENCHMARK(BM_String_Split);

void BM_Std_U32Split(benchmark::State &p_state) {
	const std::u32string s = decode_utf8(utf8_text());
	const std::u32string sep = U", ";
	for (auto _ : p_state) {
		std::vector<std::u32string> parts;
		size_t from = 0;
		while (true) {
			const size_t at = s.find(sep, from);
			if (at == std::u32string::npos) {
				parts.push_back(s.substr(from));
				break;
			}
			parts.push_back(s.substr(from, at - from));
			from = at + sep.size();
		}
		benchmark::DoNotOptimize(parts.data());
	}
}
BENCHMARK(BM_Std_U32Split);

// ---- Hash ----

void BM_String_Hash(benchmark::State &p_state) {
	const String s = String::from_utf8(utf8_text().data(), int(utf8_text().size()));
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(s.hash());
	}
}
BENCHMARK(BM_String_Hash);

void BM_Std_U32Hash(benchmark::State &p_state) {
	const std::u32string s = decode_utf8(utf8_text());
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(std::hash<std::u32string>()(s));
	}
}
BENCHMARK(BM_Std_U32Hash);

void BM_Std_StringHash(benchmark::State &p_state) {
	const std::string &s = utf8_text();
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(std::hash<std::string>()(s));
	}
}
BENCHMARK(BM_Std_StringHash);

} // namespace
