#pragma once

#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/safe_refcount.h"
#include "core/templates/vector.h"

#include <cstdint>

// A parsed path through the scene tree to a node, optionally followed by a
// path into that node's properties: names (as in "a/b/c"), sub-names (as in
// ":position:x") and an absolute flag (a leading "/").
//
// Copies share one reference-counted record, so copying, comparing and
// hashing paths is cheap. The empty path has no record. Paths are immutable
// values, except that simplify() and add_leading_dot() rewrite the names of
// the shared record in place, which every handle sharing it sees.
//
// Thread safety: copies, comparisons and releases may run on any thread.
// The joined names and the hash are cached on first request without a
// lock, so two threads must not make that first request on one record at
// the same time, and simplify() and add_leading_dot() must not run while
// another thread uses a handle that shares the record.
class NodePath {
	struct Data {
		AtomicRefCount refcount;
		Vector<StringName> path;
		Vector<StringName> subpath;
		// Caches of the names joined with "/" and the sub-names joined with
		// ":", empty until first asked for.
		StringName concatenated_path;
		StringName concatenated_subpath;
		bool absolute = false;
		bool hash_cache_valid = false;
		uint32_t hash_cache = 0;
	};

	Data *data = nullptr;

	void _update_hash_cache() const;
	// Shares p_data's record unless its count already reached 0.
	void _ref(Data *p_data);
	// Makes the record; false (reported) when it could not be allocated.
	bool _make_data(const Vector<StringName> &p_path, const Vector<StringName> &p_subpath, bool p_absolute);

public:
	bool is_empty() const { return data == nullptr; }
	bool is_absolute() const { return data && data->absolute; }
	int get_name_count() const { return data ? int(data->path.size()) : 0; }
	int get_subname_count() const { return data ? int(data->subpath.size()) : 0; }
	// Names plus sub-names.
	int get_total_name_count() const { return get_name_count() + get_subname_count(); }

	// Shares the vectors' buffers; empty for the empty path.
	Vector<StringName> get_names() const;
	Vector<StringName> get_subnames() const;
	StringName get_name(int p_idx) const;
	StringName get_subname(int p_idx) const;

	// The names joined with "/" (no leading "/", even when absolute) and
	// the sub-names joined with ":", interned and cached.
	StringName get_concatenated_names() const;
	StringName get_concatenated_subnames() const;

	// 0 for the empty path; otherwise cached. The hashes of a path and of
	// the same path made absolute are bitwise complements.
	uint32_t hash() const;

	// "/" when absolute, the names joined with "/", then ":" and the
	// sub-names joined with ":" when there are any.
	operator String() const;

	// Names are compared by identity, never by text.
	bool operator==(const NodePath &p_path) const;
	bool operator!=(const NodePath &p_path) const { return !(*this == p_path); }

	// Elements [p_begin, p_end) of the names followed by the sub-names;
	// negative positions count from the end. Absolute only when it starts
	// at the first name of an absolute path.
	NodePath slice(int p_begin, int p_end = INT32_MAX) const;
	// The relative path from this absolute path to another absolute one,
	// with the other's sub-names.
	NodePath rel_path_to(const NodePath &p_np) const;
	// The names moved in front of the sub-names: "a/b:c" gives ":a/b:c".
	NodePath get_as_property_path() const;
	// Drops "." names and "name/.." pairs, in the shared record.
	void simplify();
	NodePath simplified() const;
	// Puts a "." name in front of a relative-looking name list, in the shared
	// record: "a/b" becomes "./a/b".
	void add_leading_dot();

	// Releases this handle's record and leaves the path empty.
	void unref();

	NodePath &operator=(const NodePath &p_path);

	NodePath() {}
	// Parses the text; a malformed one is reported and gives the empty path.
	NodePath(const String &p_path);
	NodePath(const Vector<StringName> &p_path, bool p_absolute);
	NodePath(const Vector<StringName> &p_path, const Vector<StringName> &p_subpath, bool p_absolute);
	NodePath(const NodePath &p_path);
	~NodePath() { unref(); }
};

// A NodePath's null state is all zero bytes.
template <>
struct is_zero_constructible<NodePath> : std::true_type {};
