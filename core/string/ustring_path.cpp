#include "core/string/ustring.h"

#include "core/string/char_utils.h"

#include <climits>

// Path operations are pure text operations: nothing here touches the file
// system. "/" and "\\" are both separators everywhere except in path_join.

namespace {

bool is_ascii_alphanumeric(char32_t p_char) {
	return is_digit(p_char) || (p_char >= U'a' && p_char <= U'z') || (p_char >= U'A' && p_char <= U'Z');
}

// The later of the last "/" and the last "\\", or -1.
int last_separator(const String &p_path) {
	const int slash = p_path.rfind_char(U'/');
	const int backslash = p_path.rfind_char(U'\\');
	return slash > backslash ? slash : backslash;
}

// The first "/" from p_from, or else the first "\\" from there.
int find_separator(const String &p_path, int p_from) {
	const int slash = p_path.find_char(U'/', p_from);
	return slash != -1 ? slash : p_path.find_char(U'\\', p_from);
}

} // namespace

bool String::is_absolute_path() const {
	const int len = length();
	if (len == 0) {
		return false;
	}
	const char32_t first = get_data()[0];
	if (first == U'/' || first == U'\\') {
		return true;
	}
	return len > 1 && (find(":/") != -1 || find(":\\") != -1);
}

bool String::is_relative_path() const {
	return !is_absolute_path();
}

bool String::is_network_share_path() const {
	return begins_with("//") || begins_with("\\\\");
}

bool String::is_resource_file() const {
	return begins_with("res://") && find("::") == -1;
}

String String::get_base_dir() const {
	// The end of the root: a scheme, a drive, a network share (server and
	// share with their separators) or a leading "/".
	int end = 0;
	int p = find("://");
	if (p != -1) {
		end = p + 3;
	} else {
		p = find(":/");
		if (p == -1) {
			p = find(":\\");
		}
		if (p != -1) {
			end = p + 2;
		} else if (is_network_share_path()) {
			const int server_end = find_separator(*this, 2);
			const int share_end = find_separator(*this, server_end + 1);
			if (share_end != -1) {
				end = share_end + 1;
			}
		} else if (begins_with("/")) {
			end = 1;
		}
	}

	const String base = substr(0, end);
	const String rest = substr(end);
	const int sep = last_separator(rest);
	if (sep == -1) {
		return base;
	}
	return base + rest.substr(0, sep);
}

String String::get_file() const {
	const int sep = last_separator(*this);
	if (sep == -1) {
		return *this;
	}
	return substr(sep + 1);
}

String String::get_basename() const {
	const int dot = rfind_char(U'.');
	if (dot == -1 || dot < last_separator(*this)) {
		return *this;
	}
	return substr(0, dot);
}

String String::get_extension() const {
	const int dot = rfind_char(U'.');
	if (dot == -1 || dot < last_separator(*this)) {
		return String();
	}
	return substr(dot + 1);
}

String String::path_join(const String &p_file) const {
	if (is_empty()) {
		return p_file;
	}
	if (get_data()[length() - 1] == U'/' || p_file.begins_with("/")) {
		return *this + p_file;
	}
	return *this + "/" + p_file;
}

String String::simplify_path() const {
	String rest = *this;
	String root;

	// A scheme of letters and digits ("res://", "user://", "https://").
	bool found_scheme = false;
	int p = find("://");
	if (p > 0) {
		found_scheme = true;
		for (int i = 0; i < p; i++) {
			if (!is_ascii_alphanumeric(get_data()[i])) {
				found_scheme = false;
				break;
			}
		}
		if (found_scheme) {
			root = substr(0, p + 3);
			rest = substr(p + 3);
		}
	}
	if (!found_scheme) {
		if (is_network_share_path()) {
			root = substr(0, 2);
			rest = substr(2);
		} else if (begins_with("/") || begins_with("\\")) {
			root = substr(0, 1);
			rest = substr(1);
		} else {
			// A drive only when it comes before the first "/".
			p = find(":/");
			if (p == -1) {
				p = find(":\\");
			}
			if (p != -1 && p < find_char(U'/')) {
				root = substr(0, p + 2);
				rest = substr(p + 2);
			}
		}
	}

	rest = rest.replace_char(U'\\', U'/');
	while (rest.contains("//")) {
		rest = rest.replace("//", "/");
	}

	Vector<String> dirs = rest.split("/", false);
	// ".." at the start climbs out of nothing: dropped for an absolute
	// file-system path, kept for relative and resource paths.
	const bool drop_leading_up = is_absolute_path() && !begins_with("res://");
	for (int i = 0; i < dirs.size(); i++) {
		const String d = dirs[i];
		if (d == ".") {
			dirs.remove_at(i);
			i--;
		} else if (d == "..") {
			if (i == 0) {
				if (drop_leading_up) {
					dirs.remove_at(i);
					i--;
				}
			} else if (dirs[i - 1] != "..") {
				dirs.remove_at(i);
				dirs.remove_at(i - 1);
				i -= 2;
			}
		}
	}

	return root + String("/").join(dirs);
}

namespace {

// The directory names of a path that starts and ends with "/", empty
// names kept. The root alone has none: it is not a directory named "".
Vector<String> directory_names(const String &p_dir) {
	if (p_dir.length() <= 1) {
		return Vector<String>();
	}
	return p_dir.substr(1, p_dir.length() - 2).split("/");
}

} // namespace

String String::path_to(const String &p_path) const {
	String src = replace_char(U'\\', U'/');
	String dst = p_path.replace_char(U'\\', U'/');
	if (!src.ends_with("/")) {
		src += "/";
	}
	if (!dst.ends_with("/")) {
		dst += "/";
	}

	if (src.begins_with("res://") && dst.begins_with("res://")) {
		src = src.replace("res://", "/");
		dst = dst.replace("res://", "/");
	} else if (src.begins_with("user://") && dst.begins_with("user://")) {
		src = src.replace("user://", "/");
		dst = dst.replace("user://", "/");
	} else if (src.begins_with("/") && dst.begins_with("/")) {
		// Both from the file-system root.
	} else {
		// Both must be on the same drive.
		const String src_drive = src.substr(0, src.find_char(U'/'));
		const String dst_drive = dst.substr(0, dst.find_char(U'/'));
		if (src_drive != dst_drive) {
			return p_path;
		}
		src = src.substr(src_drive.length());
		dst = dst.substr(dst_drive.length());
	}

	const Vector<String> src_dirs = directory_names(src);
	const Vector<String> dst_dirs = directory_names(dst);

	int common = 0;
	while (common < src_dirs.size() && common < dst_dirs.size() && src_dirs[common] == dst_dirs[common]) {
		common++;
	}
	String dir = String("../").repeat(int(src_dirs.size()) - common);
	for (int i = common; i < dst_dirs.size(); i++) {
		dir += dst_dirs[i] + "/";
	}
	if (dir.is_empty()) {
		dir = "./";
	}
	return dir;
}

String String::path_to_file(const String &p_path) const {
	const String src = replace_char(U'\\', U'/');
	const String dst = p_path.replace_char(U'\\', U'/').get_base_dir();
	const String rel = src.path_to(dst);
	if (rel == dst) {
		return p_path;
	}
	return rel + p_path.get_file();
}

Error String::parse_url(String &r_scheme, String &r_host, int &r_port, String &r_path, String &r_fragment) const {
	r_scheme = String();
	r_host = String();
	r_port = 0;
	r_path = String();
	r_fragment = String();

	String base = *this;
	int pos = base.find("://");
	if (pos != -1) {
		bool valid_scheme = true;
		for (int i = 0; i < pos; i++) {
			const char32_t c = base.get_data()[i];
			if (!is_ascii_alphanumeric(c) && c != U'+' && c != U'-' && c != U'.') {
				valid_scheme = false;
				break;
			}
		}
		if (valid_scheme) {
			r_scheme = base.substr(0, pos + 3).to_lower();
			base = base.substr(pos + 3);
		}
	}

	pos = base.find_char(U'#');
	if (pos != -1) {
		r_fragment = base.substr(pos + 1);
		base = base.substr(0, pos);
	}

	pos = base.find_char(U'/');
	if (pos != -1) {
		r_path = base.substr(pos);
		base = base.substr(0, pos);
	}

	// Credentials are dropped.
	pos = base.find_char(U'@');
	if (pos != -1) {
		base = base.substr(pos + 1);
	}

	if (base.begins_with("[")) {
		// An IPv6 address in brackets.
		pos = base.rfind_char(U']');
		if (pos == -1) {
			return ERR_INVALID_PARAMETER;
		}
		r_host = base.substr(1, pos - 1);
		base = base.substr(pos + 1);
	} else {
		if (base.count(":") > 1) {
			return ERR_INVALID_PARAMETER;
		}
		pos = base.find_char(U':');
		if (pos == -1) {
			r_host = base;
			base = String();
		} else {
			r_host = base.substr(0, pos);
			base = base.substr(pos);
		}
	}

	if (r_host.is_empty()) {
		return ERR_INVALID_PARAMETER;
	}
	r_host = r_host.to_lower();

	if (base.begins_with(":")) {
		base = base.substr(1);
		if (!base.is_valid_int()) {
			return ERR_INVALID_PARAMETER;
		}
		// Clamped quietly: a port of many digits is just out of range.
		const int64_t port = String::to_int(base.get_data(), -1, true);
		r_port = port > INT_MAX ? INT_MAX : (port < INT_MIN ? INT_MIN : int(port));
		if (port < 1 || port > 65535) {
			return ERR_INVALID_PARAMETER;
		}
	}
	return OK;
}

bool String::is_valid_filename() const {
	static const char32_t reserved[] = { U':', U'/', U'\\', U'?', U'*', U'"', U'|', U'%', U'<', U'>' };
	if (is_empty() || strip_edges() != *this) {
		return false;
	}
	for (char32_t c : reserved) {
		if (find_char(c) != -1) {
			return false;
		}
	}
	return true;
}
