#pragma once

#include "core/string/ustring.h"
#include "core/templates/safe_refcount.h"

#include <cstdint>

// Interned name: class, method, property, signal and node names.
//
// Every name with the same text points to one entry of a process-wide table,
// so two names are equal exactly when they point to the same entry, and
// copying a name is one atomic increment. The empty name is the null handle:
// the table never holds an entry for empty text.
//
// The table exists between setup() and cleanup(). Making, copying or
// releasing a name outside that window reports an error and gives the empty
// name; handles that outlive cleanup() (static holders) are destroyed
// silently.
//
// Ownership: the table is made by setup() at start-up and freed by
// cleanup() at shut-down; an entry is freed by the release that takes its
// count to 0. A name itself is a plain value handle.
// Threads: names are made, copied and released on any thread. The bucket
// lists and the entry pool change only under the table's lock; reference
// counts change atomically outside it. An entry whose count has
// reached 0 is never handed out again: a lookup that meets one makes a new
// entry beside it.
class StringName {
	friend struct StringNameTestAccess;

	struct _Data {
		// References held by handles; 1 when the entry is made.
		AtomicRefCount refcount;
		// How many of those references were taken by static holders.
		AtomicNumber<uint32_t> static_count;
		// Never changes while the entry is in the table.
		String name;
		uint32_t hash = 0;
		_Data *prev = nullptr;
		_Data *next = nullptr;
	};

	// The buckets, their lock and the entry pool (string_name.cpp).
	struct _Table;

	_Data *_data = nullptr;

	static inline bool configured = false;

	// A reference to p_data's entry, or null when its count already reached
	// 0 (another thread is releasing it).
	static _Data *_ref_data(_Data *p_data);

	// Looks the text up under the lock and takes a reference to its entry,
	// making one when there is none (or only a dying one).
	template <typename T>
	static _Data *_intern(const T &p_text, uint32_t p_hash, bool p_static);

public:
	// Clears the table; once, before the first name is made.
	static void setup();
	// Reports the names that were never released (with verbose output on)
	// and empties the table.
	static void cleanup();

	static uint32_t get_empty_hash();

	// Releases this handle's reference and leaves it empty.
	void unref();

	bool is_empty() const { return _data == nullptr; }
	int length() const { return _data ? _data->name.length() : 0; }
	// Index length() reads the terminating 0; anything else outside the text
	// stops the process.
	char32_t operator[](int p_index) const;

	// The stored text hash; get_empty_hash() for the empty name.
	uint32_t hash() const { return _data ? _data->hash : get_empty_hash(); }

	// Shares the entry's buffer.
	operator String() const { return _data ? _data->name : String(); }

	// Entry identity.
	bool operator==(const StringName &p_name) const { return _data == p_name._data; }
	// The order of the entries' addresses, not of the texts: cheap, and
	// fixed while both names live.
	bool operator<(const StringName &p_name) const { return uintptr_t(_data) < uintptr_t(p_name._data); }
	// Text comparisons with values that are not interned. The empty name
	// equals the empty text.
	bool operator==(const String &p_name) const;
	bool operator==(const char *p_name) const;

	StringName &operator=(const StringName &p_name);

	StringName() {}
	// p_static marks a holder that keeps the name for the whole run; it only
	// feeds the leak reports.
	StringName(const char *p_name, bool p_static = false);
	StringName(const String &p_name, bool p_static = false);
	StringName(const StringName &p_name);
	~StringName() {
		if (configured && _data) {
			unref();
		}
	}
};

// A StringName's null state is all zero bytes.
template <>
struct is_zero_constructible<StringName> : std::true_type {};

// Hash containers keyed by names use the stored hash and entry identity.
inline uint32_t DefaultHasher::hash(const StringName &p_name) {
	return p_name.hash();
}
