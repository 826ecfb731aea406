"""What both halves of generate_method_signatures.py share: the failure
report, the MurmurHash3 steps of the engine's signature hashes, and the
spelling of C++ declarations and texts."""

import os
import re
import sys

HASH_SEED = 0x7F07C65

# Value type codes of the engine, by the names the table uses.
TYPE_CODES = {
	"Variant": 0,
	"bool": 1,
	"int": 2,
	"float": 3,
	"String": 4,
	"Vector2": 5,
	"Vector2i": 6,
	"Rect2": 7,
	"Rect2i": 8,
	"Vector3": 9,
	"Vector3i": 10,
	"Transform2D": 11,
	"Vector4": 12,
	"Vector4i": 13,
	"Plane": 14,
	"Quaternion": 15,
	"AABB": 16,
	"Basis": 17,
	"Transform3D": 18,
	"Projection": 19,
	"Color": 20,
	"StringName": 21,
	"NodePath": 22,
	"RID": 23,
	"Object": 24,
	"Callable": 25,
	"Signal": 26,
	"Dictionary": 27,
	"Array": 28,
	"PackedByteArray": 29,
	"PackedInt32Array": 30,
	"PackedInt64Array": 31,
	"PackedFloat32Array": 32,
	"PackedFloat64Array": 33,
	"PackedStringArray": 34,
	"PackedVector2Array": 35,
	"PackedVector3Array": 36,
	"PackedColorArray": 37,
	"PackedVector4Array": 38,
}


def fail(p_message):
	sys.stderr.write("generate_method_signatures: " + p_message + "\n")
	sys.exit(1)


def murmur3_block(p_hash, p_value):
	k = (p_value * 0xCC9E2D51) & 0xFFFFFFFF
	k = ((k << 15) | (k >> 17)) & 0xFFFFFFFF
	k = (k * 0x1B873593) & 0xFFFFFFFF
	h = p_hash ^ k
	h = ((h << 13) | (h >> 19)) & 0xFFFFFFFF
	return (h * 5 + 0xE6546B64) & 0xFFFFFFFF


def murmur3_finish(p_hash):
	h = p_hash
	h ^= h >> 16
	h = (h * 0x85EBCA6B) & 0xFFFFFFFF
	h ^= h >> 13
	h = (h * 0xC2B2AE35) & 0xFFFFFFFF
	h ^= h >> 16
	return h


def declare(p_type, p_name):
	"""A C++ declaration in the project's style: "const T &p_name"."""
	if p_type.endswith("&") or p_type.endswith("*"):
		return p_type + p_name
	return p_type + " " + p_name


def c_string(p_text):
	return '"' + p_text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def table_rows(p_path, p_groups, p_group_label):
	"""The rows of a signature table, each checked for its five fields, a
	known group (value type or class), a method name and known flags:
	(where, group, name, flags, result, arguments) per row, in order."""
	try:
		with open(p_path, "r", encoding="utf-8", newline="\n") as f:
			lines = f.read().split("\n")
	except OSError as e:
		fail("cannot read %s: %s" % (p_path, e))
	rows = []
	for number, line in enumerate(lines, 1):
		if line.strip() == "" or line.startswith("#"):
			continue
		where = "%s:%d" % (os.path.basename(p_path), number)
		fields = [f.strip() for f in line.split("|")]
		if len(fields) != 5:
			fail("%s: five fields expected" % where)
		group, name, flags, result, arguments = fields
		if group not in p_groups:
			fail("%s: unknown %s %s" % (where, p_group_label, group))
		if not re.fullmatch(r"[a-z_][a-z0-9_]*", name):
			fail("%s: bad method name %r" % (where, name))
		flag_list = flags.split()
		for flag in flag_list:
			if flag not in ("const", "static", "vararg"):
				fail("%s: unknown flag %s" % (where, flag))
		rows.append((where, group, name, flag_list, result, arguments))
	return rows


def check_method_counts(p_by_group, p_expected_counts):
	"""Each group holds its expected number of methods, each name once."""
	for group, count in p_expected_counts.items():
		methods = p_by_group.get(group, [])
		if len(methods) != count:
			fail("%s has %d methods, %d expected" % (group, len(methods), count))
		names = [m.name for m in methods]
		if len(set(names)) != len(names):
			fail("%s lists a method twice" % group)


class TableMethod:
	"""One row of a signature table: its group (the value type or the class),
	name, flags, result and arguments, and where it stands."""

	def __init__(self, p_group, p_name, p_flags, p_result, p_arguments, p_where):
		self.group = p_group
		self.name = p_name
		self.is_const = "const" in p_flags
		self.is_static = "static" in p_flags
		self.is_vararg = "vararg" in p_flags
		self.result = p_result
		self.arguments = p_arguments
		self.where = p_where
