#include "core/string/node_path.h"

#include "test_os.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using testing::HasSubstr;

namespace {

// Paths intern their names: each test runs with a configured name table,
// and every name must have been released when it ends (the verbose exit
// report lists any that were not).
class NodePathTest : public testing::Test {
protected:
	void SetUp() override { StringName::setup(); }
	void TearDown() override {
		TestOS os;
		os.set_stdout_verbose(true);
		testing::internal::CaptureStdout();
		StringName::cleanup();
		EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
	}
};

template <typename F>
std::string errors_of(F p_fn) {
	testing::internal::CaptureStderr();
	p_fn();
	return testing::internal::GetCapturedStderr();
}

std::string text_of(const String &p_string) {
	return p_string.utf8().get_data();
}

std::vector<std::string> texts_of(const Vector<StringName> &p_names) {
	std::vector<std::string> out;
	for (int64_t i = 0; i < p_names.size(); i++) {
		out.push_back(text_of(p_names[i]));
	}
	return out;
}

NodePath np(const char *p_text) {
	return NodePath(String(p_text));
}

} // namespace

TEST_F(NodePathTest, ParsesAndPrintsBack) {
	struct Case {
		const char *text;
		std::vector<std::string> names;
		std::vector<std::string> subnames;
		bool absolute;
		const char *printed;
	};
	const Case cases[] = {
		{ "/a/b:c:d", { "a", "b" }, { "c", "d" }, true, "/a/b:c:d" },
		{ "a//b/", { "a", "b" }, {}, false, "a/b" },
		{ "/", {}, {}, true, "/" },
		{ ":x", {}, { "x" }, false, ":x" },
		{ "//a///b/", { "a", "b" }, {}, true, "/a/b" },
		{ "a:b:", { "a" }, { "b" }, false, "a:b" },
		{ "a:", { "a" }, {}, false, "a" },
		{ "/:x", {}, { "x" }, true, "/:x" },
		{ "a:b/c:d", { "a" }, { "b/c", "d" }, false, "a:b/c:d" },
		// Nothing is special about dots, "%" or spaces.
		{ "../x/%unique/ a", { "..", "x", "%unique", " a" }, {}, false, "../x/%unique/ a" },
	};
	for (const Case &c : cases) {
		std::string err;
		NodePath path;
		err = errors_of([&] { path = np(c.text); });
		EXPECT_EQ(err, "") << c.text;
		EXPECT_FALSE(path.is_empty()) << c.text;
		EXPECT_EQ(texts_of(path.get_names()), c.names) << c.text;
		EXPECT_EQ(texts_of(path.get_subnames()), c.subnames) << c.text;
		EXPECT_EQ(path.is_absolute(), c.absolute) << c.text;
		EXPECT_EQ(path.get_name_count(), int(c.names.size())) << c.text;
		EXPECT_EQ(path.get_subname_count(), int(c.subnames.size())) << c.text;
		EXPECT_EQ(path.get_total_name_count(), int(c.names.size() + c.subnames.size())) << c.text;
		EXPECT_EQ(text_of(path), c.printed) << c.text;
		// The printed form parses to an equal path.
		EXPECT_TRUE(np(c.printed) == path) << c.text;
	}
	EXPECT_EQ(text_of(np("/a/b:c:d").get_concatenated_names()), "a/b");
	EXPECT_EQ(text_of(np("/a/b:c:d").get_concatenated_subnames()), "c:d");
	EXPECT_TRUE(np("/a").get_concatenated_subnames().is_empty());
}

TEST_F(NodePathTest, EmptyAndMalformedTexts) {
	for (const char *text : { "", ":" }) {
		NodePath path;
		EXPECT_EQ(errors_of([&] { path = np(text); }), "") << text;
		EXPECT_TRUE(path.is_empty()) << text;
	}
	for (const char *text : { "::", "a::b", ":a::", "x/y:a::b:" }) {
		NodePath path;
		const std::string err = errors_of([&] { path = np(text); });
		EXPECT_THAT(err, HasSubstr(std::string("ERROR: Invalid NodePath '") + text + "'.\n")) << text;
		EXPECT_TRUE(path.is_empty()) << text;
	}
}

TEST_F(NodePathTest, EmptyPathAccessors) {
	const NodePath empty;
	EXPECT_TRUE(empty.is_empty());
	EXPECT_FALSE(empty.is_absolute());
	EXPECT_EQ(empty.get_name_count(), 0);
	EXPECT_EQ(empty.get_subname_count(), 0);
	EXPECT_EQ(empty.get_total_name_count(), 0);
	EXPECT_TRUE(empty.get_names().is_empty());
	EXPECT_TRUE(empty.get_subnames().is_empty());
	EXPECT_EQ(empty.hash(), 0u);
	EXPECT_TRUE(String(empty).is_empty());

	const std::function<StringName()> calls[] = {
		[&] { return empty.get_name(0); },
		[&] { return empty.get_subname(0); },
		[&] { return empty.get_concatenated_names(); },
		[&] { return empty.get_concatenated_subnames(); },
	};
	for (const auto &call : calls) {
		StringName result("x");
		EXPECT_THAT(errors_of([&] { result = call(); }), HasSubstr("ERROR: Parameter \"data\" is null.\n"));
		EXPECT_TRUE(result.is_empty());
	}
}

TEST_F(NodePathTest, IndexErrors) {
	const NodePath path = np("a/b:c");
	EXPECT_EQ(text_of(path.get_name(1)), "b");
	EXPECT_EQ(text_of(path.get_subname(0)), "c");

	StringName result("x");
	EXPECT_THAT(errors_of([&] { result = path.get_name(-1); }), HasSubstr("ERROR: Index p_idx = -1 is out of bounds (data->path.size() = 2).\n"));
	EXPECT_TRUE(result.is_empty());
	result = StringName("x");
	EXPECT_THAT(errors_of([&] { result = path.get_name(2); }), HasSubstr("ERROR: Index p_idx = 2 is out of bounds (data->path.size() = 2).\n"));
	EXPECT_TRUE(result.is_empty());
	result = StringName("x");
	EXPECT_THAT(errors_of([&] { result = path.get_subname(1); }), HasSubstr("ERROR: Index p_idx = 1 is out of bounds (data->subpath.size() = 1).\n"));
	EXPECT_TRUE(result.is_empty());
}

TEST_F(NodePathTest, Hash) {
	// The key mix written out as plain arithmetic.
	auto expected = [](uint32_t p_names, uint32_t p_subnames, bool p_absolute) {
		uint64_t k = (uint64_t(p_names) << 32) + p_subnames;
		k = k * 262143 - 1;
		k ^= k >> 31;
		k = k * 21;
		k ^= k >> 11;
		k = k * 65;
		k ^= k >> 22;
		const uint32_t h = uint32_t(k);
		return p_absolute ? h : ~h;
	};
	EXPECT_EQ(np("/a/b:c:d").hash(), expected(String("a/b").hash(), String("c:d").hash(), true));
	EXPECT_EQ(np("a/b").hash(), expected(String("a/b").hash(), 5381, false));
	EXPECT_EQ(np(":x").hash(), expected(5381, String("x").hash(), false));
	EXPECT_EQ(np("/").hash(), expected(5381, 5381, true));

	EXPECT_EQ(np("a").hash(), ~np("/a").hash());
	EXPECT_EQ(np("a//b").hash(), np("a/b/").hash());
	EXPECT_NE(np("a/b").hash(), np("a:b").hash());
	// Cached: asking again gives the same value.
	const NodePath path = np("x/y:z");
	EXPECT_EQ(path.hash(), path.hash());
}

TEST_F(NodePathTest, Equality) {
	const NodePath a = np("/a/b:c");
	const NodePath copy = a;
	EXPECT_TRUE(a == copy);
	EXPECT_TRUE(a == np("//a/b:c:"));
	EXPECT_TRUE(NodePath() == NodePath());
	struct Case {
		const char *left;
		const char *right;
		bool equal;
	};
	const Case cases[] = {
		{ "/a/b:c", "a/b:c", false },
		{ "/a/b:c", "/a/b", false },
		{ "/a/b:c", "/a/b:d", false },
		{ "/a/b:c", "/a/b/c", false },
		{ "a/b", "a:b", false },
		{ "a/b", "a/b/c", false },
		{ "/", "", false },
		{ "a/b:c:d", "a/b:c:d", true },
	};
	for (const Case &c : cases) {
		const NodePath left = np(c.left);
		const NodePath right = np(c.right);
		EXPECT_EQ(left == right, c.equal) << c.left << " " << c.right;
		EXPECT_EQ(left != right, !c.equal) << c.left << " " << c.right;
		// The same once both hashes are cached.
		(void)left.hash();
		(void)right.hash();
		EXPECT_EQ(left == right, c.equal) << c.left << " " << c.right;
	}
}

TEST_F(NodePathTest, BuiltFromNameVectors) {
	Vector<StringName> names = { StringName("a"), StringName("b") };
	Vector<StringName> subnames = { StringName("c") };
	EXPECT_EQ(text_of(NodePath(names, true)), "/a/b");
	EXPECT_EQ(text_of(NodePath(names, subnames, false)), "a/b:c");
	EXPECT_TRUE(NodePath(Vector<StringName>(), false).is_empty());
	EXPECT_TRUE(NodePath(Vector<StringName>(), Vector<StringName>(), false).is_empty());
	EXPECT_EQ(text_of(NodePath(Vector<StringName>(), true)), "/");
	EXPECT_TRUE(NodePath(names, subnames, false) == np("a/b:c"));
}

TEST_F(NodePathTest, AssignmentSharesTheRecord) {
	NodePath a = np("a/b");
	NodePath b = np("c");
	b = a;
	b = b;
	EXPECT_TRUE(b == a);
	a.simplify();
	a.add_leading_dot();
	EXPECT_EQ(text_of(b), "./a/b");
	a = NodePath();
	EXPECT_TRUE(a.is_empty());
	EXPECT_EQ(text_of(b), "./a/b");
	b.unref();
	EXPECT_TRUE(b.is_empty());
}

TEST_F(NodePathTest, Slice) {
	struct Case {
		const char *path;
		int begin;
		int end;
		const char *expected;
		bool absolute;
	};
	const Case cases[] = {
		{ "a/b:c:d", 1, 3, "b:c", false },
		{ "/a/b", 0, 1, "/a", true },
		{ "/a/b:c:d", 0, 2, "/a/b", true },
		{ "/a/b:c:d", 2, 4, ":c:d", false },
		{ "/a/b:c:d", -1, 4, ":d", false },
		{ "/a/b:c:d", -3, -1, "b:c", false },
		{ "/a/b/c", 1, INT32_MAX, "b/c", false },
		{ "/a/b/c", -100, 100, "/a/b/c", true },
		{ "/a/b/c", 2, 2, "", false },
		{ "", 0, 5, "", false },
	};
	for (const Case &c : cases) {
		NodePath result;
		EXPECT_EQ(errors_of([&] { result = np(c.path).slice(c.begin, c.end); }), "") << c.path << " " << c.begin << " " << c.end;
		EXPECT_EQ(text_of(result), c.expected) << c.path << " " << c.begin << " " << c.end;
		EXPECT_EQ(result.is_absolute(), c.absolute) << c.path << " " << c.begin << " " << c.end;
	}
	EXPECT_EQ(text_of(np("/a/b/c").slice(1)), "b/c");

	NodePath reversed = np("x");
	EXPECT_THAT(errors_of([&] { reversed = np("a/b/c/d").slice(3, 1); }), HasSubstr("ERROR: Condition \"begin > end\" is true. Returning: result\n"));
	EXPECT_TRUE(reversed.is_empty());
}

TEST_F(NodePathTest, RelativePaths) {
	struct Case {
		const char *from;
		const char *to;
		const char *expected;
	};
	const Case cases[] = {
		{ "/root/a", "/root/b/c:x", "../b/c:x" },
		{ "/root/a", "/root/a", "." },
		{ "/root", "/", ".." },
		{ "/", "/root/a", "root/a" },
		{ "/a:x", "/a/b", "b" },
		{ "/a/b/c", "/a/x", "../../x" },
		{ "/a", "/b:p:q", "../b:p:q" },
	};
	for (const Case &c : cases) {
		const NodePath rel = np(c.from).rel_path_to(np(c.to));
		EXPECT_EQ(text_of(rel), c.expected) << c.from << " -> " << c.to;
		EXPECT_FALSE(rel.is_absolute()) << c.from << " -> " << c.to;
	}

	NodePath rel = np("x");
	EXPECT_THAT(errors_of([&] { rel = np("a").rel_path_to(np("/b")); }), HasSubstr("ERROR: Condition \"!is_absolute()\" is true. Returning: NodePath()\n"));
	EXPECT_TRUE(rel.is_empty());
	rel = np("x");
	EXPECT_THAT(errors_of([&] { rel = np("/a").rel_path_to(np("b")); }), HasSubstr("ERROR: Condition \"!p_np.is_absolute()\" is true. Returning: NodePath()\n"));
	EXPECT_TRUE(rel.is_empty());
}

TEST_F(NodePathTest, PropertyPath) {
	struct Case {
		const char *path;
		const char *expected;
	};
	const Case cases[] = {
		{ "a/b:c", ":a/b:c" },
		{ "/root/x", ":root/x" },
		{ ":x:y", ":x:y" },
		{ "/", "/" },
		{ "", "" },
	};
	for (const Case &c : cases) {
		const NodePath prop = np(c.path).get_as_property_path();
		EXPECT_EQ(text_of(prop), c.expected) << c.path;
		EXPECT_EQ(prop.get_name_count(), 0) << c.path;
	}
	const NodePath prop = np("/root/x:y").get_as_property_path();
	EXPECT_FALSE(prop.is_absolute());
	EXPECT_EQ(texts_of(prop.get_subnames()), (std::vector<std::string>{ "root/x", "y" }));
	// A path without names is its own property path.
	const NodePath subnames_only = np(":x");
	EXPECT_TRUE(subnames_only.get_as_property_path() == subnames_only);
}

TEST_F(NodePathTest, Simplify) {
	struct Case {
		const char *path;
		const char *expected;
	};
	const Case cases[] = {
		{ "a/./b/../c", "a/c" },
		{ "a/..", "." },
		{ "../..", "../.." },
		{ ".", "." },
		{ "..", ".." },
		{ "./a", "a" },
		{ "/a/./b:x", "/a/b:x" },
		{ "a/b/../../..", ".." },
		{ "a/./../b", "b" },
		{ "./../a", "../a" },
		{ ":x", ":x" },
		{ "/", "/" },
	};
	for (const Case &c : cases) {
		NodePath path = np(c.path);
		const NodePath shared = path;
		const NodePath copy = path.simplified();
		EXPECT_EQ(text_of(copy), c.expected) << c.path;
		// simplified() leaves the path alone.
		EXPECT_TRUE(path == np(c.path)) << c.path;

		(void)path.hash();
		path.simplify();
		EXPECT_EQ(text_of(path), c.expected) << c.path;
		// Every handle of the record sees it, with a fresh hash.
		EXPECT_EQ(text_of(shared), c.expected) << c.path;
		EXPECT_EQ(shared.hash(), np(c.expected).hash()) << c.path;
		EXPECT_TRUE(shared == np(c.expected)) << c.path;
	}
	NodePath empty;
	empty.simplify();
	EXPECT_TRUE(empty.is_empty());
	EXPECT_TRUE(empty.simplified().is_empty());
}

TEST_F(NodePathTest, AddLeadingDot) {
	NodePath path = np("a/b");
	const NodePath shared = path;
	const uint32_t old_hash = path.hash();
	path.add_leading_dot();
	EXPECT_EQ(text_of(path), "./a/b");
	EXPECT_EQ(path.get_name_count(), 3);
	EXPECT_NE(path.hash(), old_hash);
	EXPECT_EQ(path.hash(), np("./a/b").hash());
	EXPECT_EQ(text_of(shared), "./a/b");
	path.add_leading_dot();
	EXPECT_EQ(text_of(path), "./a/b");

	// The absolute flag is not looked at.
	NodePath absolute = np("/a:x");
	absolute.add_leading_dot();
	EXPECT_EQ(text_of(absolute), "/./a:x");

	for (const char *text : { "./a", "/", ":x", "" }) {
		NodePath unchanged = np(text);
		unchanged.add_leading_dot();
		EXPECT_EQ(text_of(unchanged), text);
	}
}
