#include "core/string/node_path.h"

#include "core/os/memory.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/variant.h"

#include <algorithm>

// The names' texts with p_separator between them, interned; the empty name
// when there are none.
static StringName _join_names(const Vector<StringName> &p_names, char32_t p_separator) {
	String joined;
	for (int64_t i = 0; i < p_names.size(); i++) {
		if (i > 0) {
			joined += p_separator;
		}
		joined += String(p_names[i]);
	}
	return StringName(joined);
}

bool NodePath::_make_data(const Vector<StringName> &p_path, const Vector<StringName> &p_subpath, bool p_absolute) {
	data = memnew(Data);
	ERR_FAIL_NULL_V(data, false);
	data->refcount.init();
	data->path = p_path;
	data->subpath = p_subpath;
	data->absolute = p_absolute;
	return true;
}

void NodePath::_ref(Data *p_data) {
	if (p_data && p_data->refcount.ref()) {
		data = p_data;
	}
}

void NodePath::unref() {
	if (data && data->refcount.unref()) {
		memdelete(data);
	}
	data = nullptr;
}

Vector<StringName> NodePath::get_names() const {
	return data ? data->path : Vector<StringName>();
}

Vector<StringName> NodePath::get_subnames() const {
	return data ? data->subpath : Vector<StringName>();
}

StringName NodePath::get_name(int p_idx) const {
	ERR_FAIL_NULL_V(data, StringName());
	ERR_FAIL_INDEX_V(p_idx, data->path.size(), StringName());
	return data->path[p_idx];
}

StringName NodePath::get_subname(int p_idx) const {
	ERR_FAIL_NULL_V(data, StringName());
	ERR_FAIL_INDEX_V(p_idx, data->subpath.size(), StringName());
	return data->subpath[p_idx];
}

StringName NodePath::get_concatenated_names() const {
	ERR_FAIL_NULL_V(data, StringName());
	if (data->concatenated_path.is_empty()) {
		data->concatenated_path = _join_names(data->path, U'/');
	}
	return data->concatenated_path;
}

StringName NodePath::get_concatenated_subnames() const {
	ERR_FAIL_NULL_V(data, StringName());
	if (data->concatenated_subpath.is_empty()) {
		data->concatenated_subpath = _join_names(data->subpath, U':');
	}
	return data->concatenated_subpath;
}

void NodePath::_update_hash_cache() const {
	const uint64_t names_hash = get_concatenated_names().hash();
	const uint64_t subnames_hash = get_concatenated_subnames().hash();
	uint32_t h = hash_mix64((names_hash << 32) + subnames_hash);
	if (!data->absolute) {
		h = ~h;
	}
	data->hash_cache = h;
	data->hash_cache_valid = true;
}

uint32_t NodePath::hash() const {
	if (!data) {
		return 0;
	}
	if (!data->hash_cache_valid) {
		_update_hash_cache();
	}
	return data->hash_cache;
}

NodePath::operator String() const {
	if (!data) {
		return String();
	}
	String result;
	if (data->absolute) {
		result = "/";
	}
	result += String(get_concatenated_names());
	const String subnames = get_concatenated_subnames();
	if (!subnames.is_empty()) {
		result += ":" + subnames;
	}
	return result;
}

bool NodePath::operator==(const NodePath &p_path) const {
	if (data == p_path.data) {
		return true;
	}
	if (!data || !p_path.data) {
		return false;
	}
	if (data->hash_cache_valid && p_path.data->hash_cache_valid && data->hash_cache != p_path.data->hash_cache) {
		return false;
	}
	if (data->absolute != p_path.data->absolute) {
		return false;
	}
	const Vector<StringName> *lists[2][2] = { { &data->path, &p_path.data->path }, { &data->subpath, &p_path.data->subpath } };
	for (const auto &pair : lists) {
		const Vector<StringName> &a = *pair[0];
		const Vector<StringName> &b = *pair[1];
		if (a.size() != b.size()) {
			return false;
		}
		for (int64_t i = 0; i < a.size(); i++) {
			if (a[i] != b[i]) {
				return false;
			}
		}
	}
	return true;
}

NodePath NodePath::slice(int p_begin, int p_end) const {
	const int name_count = get_name_count();
	const int total_count = get_total_name_count();

	int begin = std::clamp(p_begin, -total_count, total_count);
	if (begin < 0) {
		begin += total_count;
	}
	int end = std::clamp(p_end, -total_count, total_count);
	if (end < 0) {
		end += total_count;
	}

	const Vector<StringName> names = get_names().slice(begin, end);
	const Vector<StringName> subnames = get_subnames().slice(std::max(begin - name_count, 0), std::max(end - name_count, 0));
	return NodePath(names, subnames, is_absolute() && begin == 0);
}

NodePath NodePath::rel_path_to(const NodePath &p_np) const {
	ERR_FAIL_COND_V(!is_absolute(), NodePath());
	ERR_FAIL_COND_V(!p_np.is_absolute(), NodePath());

	const Vector<StringName> src = get_names();
	const Vector<StringName> dst = p_np.get_names();

	int64_t common = 0;
	while (common < src.size() && common < dst.size() && src[common] == dst[common]) {
		common++;
	}

	Vector<StringName> relpath;
	const StringName up("..");
	for (int64_t i = common; i < src.size(); i++) {
		relpath.push_back(up);
	}
	for (int64_t i = common; i < dst.size(); i++) {
		relpath.push_back(dst[i]);
	}
	if (relpath.is_empty()) {
		relpath.push_back(StringName("."));
	}
	return NodePath(relpath, p_np.get_subnames(), false);
}

NodePath NodePath::get_as_property_path() const {
	if (!data) {
		return NodePath();
	}
	if (data->path.is_empty()) {
		return *this;
	}
	Vector<StringName> new_subpath = data->subpath;
	new_subpath.insert(0, _join_names(data->path, U'/'));
	return NodePath(Vector<StringName>(), new_subpath, false);
}

// Drops "." names and "name/.." pairs from p_names; a list that cancels out
// entirely becomes ".". A single name is left as it is.
static void _simplify_names(Vector<StringName> &p_names) {
	for (int64_t i = 0; i < p_names.size(); i++) {
		if (p_names.size() == 1) {
			break;
		}
		if (p_names[i] == ".") {
			p_names.remove_at(i);
			i--;
		} else if (i > 0 && p_names[i] == ".." && p_names[i - 1] != "." && p_names[i - 1] != "..") {
			p_names.remove_at(i - 1);
			p_names.remove_at(i - 1);
			i -= 2;
			if (p_names.is_empty()) {
				p_names.push_back(StringName("."));
				break;
			}
		}
	}
}

void NodePath::simplify() {
	if (!data) {
		return;
	}
	_simplify_names(data->path);
	data->concatenated_path = StringName();
	data->hash_cache_valid = false;
}

NodePath NodePath::simplified() const {
	if (!data) {
		return NodePath();
	}
	Vector<StringName> names = data->path;
	_simplify_names(names);
	return NodePath(names, data->subpath, data->absolute);
}

void NodePath::add_leading_dot() {
	if (!data || data->path.is_empty() || data->path[0] == ".") {
		return;
	}
	data->path.insert(0, StringName("."));
	data->concatenated_path = StringName();
	data->hash_cache_valid = false;
}

NodePath &NodePath::operator=(const NodePath &p_path) {
	if (this == &p_path) {
		return *this;
	}
	unref();
	_ref(p_path.data);
	return *this;
}

NodePath::NodePath(const NodePath &p_path) {
	_ref(p_path.data);
}

NodePath::NodePath(const Vector<StringName> &p_path, bool p_absolute) {
	if (p_path.is_empty() && !p_absolute) {
		return;
	}
	_make_data(p_path, Vector<StringName>(), p_absolute);
}

NodePath::NodePath(const Vector<StringName> &p_path, const Vector<StringName> &p_subpath, bool p_absolute) {
	if (p_path.is_empty() && p_subpath.is_empty() && !p_absolute) {
		return;
	}
	_make_data(p_path, p_subpath, p_absolute);
}

NodePath::NodePath(const String &p_path) {
	if (p_path.is_empty()) {
		return;
	}

	const char32_t *str = p_path.get_data();
	const int len = p_path.length();
	const bool absolute = str[0] == U'/';

	Vector<StringName> subpath;
	int names_end = len;
	const int colon = p_path.find_char(U':');
	if (colon != -1) {
		// The position at the length (and any zero code point) ends the last
		// sub-name; a trailing ":" is allowed, an empty sub-name between two
		// ":" is not.
		int from = colon + 1;
		for (int i = colon + 1; i <= len; i++) {
			if (str[i] != U':' && str[i] != 0) {
				continue;
			}
			const String name = p_path.substr(from, i - from);
			if (!name.is_empty()) {
				subpath.push_back(StringName(name));
			} else if (str[i] == U':') {
				ERR_FAIL_MSG(vformat("Invalid NodePath '%s'.", p_path));
			}
			from = i + 1;
		}
		names_end = colon;
	}

	// A name is each maximal run of characters other than "/".
	const int names_start = absolute ? 1 : 0;
	int name_count = 0;
	for (int i = names_start; i < names_end; i++) {
		if (str[i] != U'/' && (i == names_start || str[i - 1] == U'/')) {
			name_count++;
		}
	}
	if (name_count == 0 && !absolute && subpath.is_empty()) {
		return;
	}

	Vector<StringName> path;
	path.resize(name_count);
	int filled = 0;
	int from = -1;
	for (int i = names_start; i <= names_end; i++) {
		const bool separator = i == names_end || str[i] == U'/';
		if (separator) {
			if (from != -1) {
				path.set(filled++, StringName(p_path.substr(from, i - from)));
				from = -1;
			}
		} else if (from == -1) {
			from = i;
		}
	}
	_make_data(path, subpath, absolute);
}
