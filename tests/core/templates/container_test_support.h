#pragma once

// Shared helpers for the container template tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace container_test {

// An element type that counts what containers do to it. Each live object
// owns a heap cell, so the sanitizer build catches double destruction,
// leaks and use of destroyed objects; a marker catches destruction or
// assignment of slots that were never constructed.
struct Tracked {
	static constexpr uint32_t LIVE = 0x7EC0DE11;
	static constexpr uint32_t DEAD = 0xDEADDEAD;

	static inline int default_constructed = 0;
	static inline int value_constructed = 0;
	static inline int copy_constructed = 0;
	static inline int move_constructed = 0;
	static inline int copy_assigned = 0;
	static inline int move_assigned = 0;
	static inline int destroyed = 0;
	static inline std::vector<int> destroyed_values;

	static void reset_counters() {
		default_constructed = 0;
		value_constructed = 0;
		copy_constructed = 0;
		move_constructed = 0;
		copy_assigned = 0;
		move_assigned = 0;
		destroyed = 0;
		destroyed_values.clear();
	}
	static int constructed() {
		return default_constructed + value_constructed + copy_constructed + move_constructed;
	}
	static int assigned() {
		return copy_assigned + move_assigned;
	}
	static int alive() {
		return constructed() - destroyed;
	}

	int *cell = nullptr; // Null after being moved from.
	uint32_t marker = LIVE;

	int get() const {
		EXPECT_EQ(marker, LIVE);
		return cell ? *cell : -1;
	}

	Tracked() :
			cell(new int(0)) { default_constructed++; }
	Tracked(int p_value) :
			cell(new int(p_value)) { value_constructed++; }
	Tracked(const Tracked &p_from) :
			cell(new int(p_from.get())) { copy_constructed++; }
	Tracked(Tracked &&p_from) noexcept :
			cell(p_from.cell) {
		EXPECT_EQ(p_from.marker, LIVE);
		p_from.cell = nullptr;
		move_constructed++;
	}
	Tracked &operator=(const Tracked &p_from) {
		EXPECT_EQ(marker, LIVE);
		int v = p_from.get();
		delete cell;
		cell = new int(v);
		copy_assigned++;
		return *this;
	}
	Tracked &operator=(Tracked &&p_from) noexcept {
		EXPECT_EQ(marker, LIVE);
		EXPECT_EQ(p_from.marker, LIVE);
		if (this != &p_from) {
			delete cell;
			cell = p_from.cell;
			p_from.cell = nullptr;
		}
		move_assigned++;
		return *this;
	}
	~Tracked() {
		EXPECT_EQ(marker, LIVE);
		destroyed_values.push_back(cell ? *cell : -1);
		delete cell;
		marker = DEAD;
		destroyed++;
	}

	bool operator==(const Tracked &p_other) const { return get() == p_other.get(); }
	bool operator<(const Tracked &p_other) const { return get() < p_other.get(); }
};

// Resets the counters before and checks after each test that every
// constructed object was destroyed.
class TrackedTest : public testing::Test {
protected:
	void SetUp() override { Tracked::reset_counters(); }
	void TearDown() override { EXPECT_EQ(Tracked::alive(), 0); }
};

// Header of a copy-on-write block, read from the 32 bytes in front of
// element 0: reference count, capacity, size.
struct CowHeader {
	uint64_t refcount = 0;
	uint64_t capacity = 0;
	int64_t size = 0;
};

template <typename T>
CowHeader cow_header(const T *p_elements) {
	CowHeader h;
	if (p_elements) {
		const uint8_t *block = reinterpret_cast<const uint8_t *>(p_elements) - 32;
		memcpy(&h.refcount, block, 8);
		memcpy(&h.capacity, block + 8, 8);
		memcpy(&h.size, block + 16, 8);
	}
	return h;
}

// Runs p_fn and answers what it wrote to standard error, with the line
// numbers of "   at:" lines replaced by "N" and lines of the sanitizer
// runtime dropped, so expectations can name the exact text.
inline std::string errors_of(const std::function<void()> &p_fn) {
	testing::internal::CaptureStderr();
	p_fn();
	std::string raw = testing::internal::GetCapturedStderr();

	std::string out;
	size_t start = 0;
	while (start < raw.size()) {
		size_t end = raw.find('\n', start);
		if (end == std::string::npos) {
			end = raw.size();
		}
		std::string line = raw.substr(start, end - start);
		start = end + 1;
		if (line.rfind("==", 0) == 0 || line.find("AddressSanitizer") != std::string::npos) {
			continue;
		}
		if (line.rfind("   at: ", 0) == 0 && !line.empty() && line.back() == ')') {
			size_t colon = line.rfind(':');
			if (colon != std::string::npos) {
				line = line.substr(0, colon + 1) + "N)";
			}
		}
		out += line;
		out += '\n';
	}
	return out;
}

// The printed form of one report from p_function in p_file.
inline std::string report(const std::string &p_kind, const std::string &p_text, const std::string &p_function, const std::string &p_file) {
	return p_kind + ": " + p_text + "\n   at: " + p_function + " (" + p_file + ":N)\n";
}

inline std::string error(const std::string &p_text, const std::string &p_function, const std::string &p_file) {
	return report("ERROR", p_text, p_function, p_file);
}

} // namespace container_test
