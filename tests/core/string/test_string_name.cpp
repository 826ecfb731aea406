#include "core/string/string_name.h"

#include "core/templates/hash_map.h"
#include "test_os.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using testing::HasSubstr;

// Reaches into an entry to stage what another thread would do: drop the
// last reference while this one still holds the handle.
struct StringNameTestAccess {
	static void drop_last_reference(StringName &p_name) {
		ASSERT_TRUE(p_name._data->refcount.unref());
	}
	// Undoes drop_last_reference so the handle can be released normally.
	static void restore_reference(StringName &p_name) {
		p_name._data->refcount.init();
	}
};

namespace {

// A configured table for each test, torn down afterwards.
class StringNameTable : public testing::Test {
protected:
	void SetUp() override { StringName::setup(); }
	void TearDown() override { StringName::cleanup(); }
};

// What p_fn writes to standard error.
template <typename F>
std::string errors_of(F p_fn) {
	testing::internal::CaptureStderr();
	p_fn();
	return testing::internal::GetCapturedStderr();
}

// What cleanup() prints, with verbose output switched as given.
std::string exit_report(bool p_verbose) {
	TestOS os;
	os.set_stdout_verbose(p_verbose);
	testing::internal::CaptureStdout();
	StringName::cleanup();
	return testing::internal::GetCapturedStdout();
}

} // namespace

TEST_F(StringNameTable, EmptyFormsAreTheNullName) {
	const StringName forms[] = { StringName(), StringName(""), StringName(static_cast<const char *>(nullptr)), StringName(String()), StringName(String(""), true) };
	for (const StringName &n : forms) {
		EXPECT_TRUE(n.is_empty());
		EXPECT_EQ(n.length(), 0);
		EXPECT_EQ(n.hash(), 5381u);
		EXPECT_EQ(n[0], 0u);
		EXPECT_TRUE(n == StringName());
		EXPECT_TRUE(n == "");
		EXPECT_TRUE(n == static_cast<const char *>(nullptr));
		EXPECT_TRUE(n == String());
		EXPECT_TRUE(String(n).is_empty());
		EXPECT_FALSE(n == "a");
		EXPECT_FALSE(n == String("a"));
	}
	EXPECT_EQ(StringName::get_empty_hash(), 5381u);
}

TEST_F(StringNameTable, EqualTextsShareOneEntry) {
	const StringName from_bytes("abc");
	const StringName from_string(String("abc"));
	const StringName copy(from_bytes);
	EXPECT_TRUE(from_bytes == from_string);
	EXPECT_TRUE(copy == from_string);
	EXPECT_FALSE(from_bytes == StringName("abd"));
	EXPECT_FALSE(from_bytes == StringName("ab"));
	EXPECT_TRUE(from_bytes != StringName("ABC"));

	EXPECT_EQ(from_bytes.hash(), String("abc").hash());
	EXPECT_EQ(from_bytes.length(), 3);
	EXPECT_EQ(from_bytes[1], U'b');
	EXPECT_EQ(from_bytes[3], 0u);
	EXPECT_EQ(String(from_bytes), String("abc"));

	// Byte text is Latin-1: the name made from it is the name of the same
	// code points, hashed alike.
	const StringName latin1("\xE9t\xE9");
	const StringName unicode(String(U"\u00E9t\u00E9"));
	EXPECT_TRUE(latin1 == unicode);
	EXPECT_EQ(latin1.hash(), String(U"\u00E9t\u00E9").hash());
	EXPECT_FALSE(StringName(String(U"\u20AC")) == StringName("\xAC"));
}

TEST_F(StringNameTable, ComparesWithTexts) {
	const StringName n("node");
	EXPECT_TRUE(n == "node");
	EXPECT_TRUE("node" == n);
	EXPECT_TRUE(n == String("node"));
	EXPECT_TRUE(String("node") == n);
	EXPECT_TRUE(n != "nodes");
	EXPECT_TRUE("Node" != n);
	EXPECT_TRUE(n != String("nod"));
	EXPECT_TRUE(String() != n);
	EXPECT_FALSE(n == static_cast<const char *>(nullptr));
	EXPECT_FALSE(n == "");
}

TEST_F(StringNameTable, AssignmentMovesTheReference) {
	StringName a("first");
	StringName b("second");
	a = b;
	EXPECT_TRUE(a == "second");
	EXPECT_TRUE(a == b);
	a = a;
	EXPECT_TRUE(a == "second");
	a = StringName();
	EXPECT_TRUE(a.is_empty());
	b.unref();
	EXPECT_TRUE(b.is_empty());
	// Nothing is left: the table reports no orphans.
	EXPECT_EQ(exit_report(true), "");
}

TEST_F(StringNameTable, CollidingHashesStayDistinct) {
	// djb2 gives "ab" and "bA" the same hash: one bucket, two entries.
	ASSERT_EQ(String::hash("ab"), String::hash("bA"));
	StringName *a = new StringName("ab");
	StringName *b = new StringName("bA");
	EXPECT_FALSE(*a == *b);
	EXPECT_EQ(a->hash(), b->hash());
	EXPECT_TRUE(*b == StringName(String("bA")));
	EXPECT_TRUE(*a == StringName("ab"));
	// Newest first within the bucket.
	EXPECT_EQ(exit_report(true),
			"Orphan StringName: bA (static: 0, total: 1)\n"
			"Orphan StringName: ab (static: 0, total: 1)\n"
			"StringName: 2 unclaimed string names at exit.\n");
	// After cleanup the handles go away silently.
	EXPECT_EQ(errors_of([&] {
		delete a;
		delete b;
	}),
			"");
}

TEST_F(StringNameTable, ReleasingUnlinksFromAnyPlaceInTheBucket) {
	// Three texts with one hash: the bucket lists them newest first.
	const char *texts[] = { "ab", "bA", "c " };
	ASSERT_EQ(String::hash(texts[0]), String::hash(texts[2]));
	const int release_orders[][3] = { { 1, 0, 2 }, { 2, 1, 0 }, { 0, 2, 1 } };
	for (const auto &order : release_orders) {
		StringName *names[3];
		for (int i = 0; i < 3; i++) {
			names[i] = new StringName(texts[i]);
		}
		bool released[3] = { false, false, false };
		for (const int victim : order) {
			delete names[victim];
			released[victim] = true;
			// The others are still found, as the same entries.
			for (int i = 0; i < 3; i++) {
				if (!released[i]) {
					EXPECT_TRUE(*names[i] == StringName(String(texts[i]))) << texts[i];
				}
			}
		}
	}
	EXPECT_EQ(exit_report(true), "");
}

TEST_F(StringNameTable, ExitReportCountsUnreleasedReferences) {
	StringName *held = new StringName("abc");
	StringName *second = new StringName(String("abc"));
	StringName *static_only = new StringName("kept", true);
	StringName *mixed = new StringName("mixed", true);
	StringName *mixed_plain = new StringName(*mixed);
	// Lines come in bucket order.
	const std::string abc_line = "Orphan StringName: abc (static: 0, total: 2)\n";
	const std::string mixed_line = "Orphan StringName: mixed (static: 1, total: 2)\n";
	const bool abc_first = (String::hash("abc") & 0xFFFF) < (String::hash("mixed") & 0xFFFF);
	EXPECT_EQ(exit_report(true), (abc_first ? abc_line + mixed_line : mixed_line + abc_line) + "StringName: 2 unclaimed string names at exit.\n");
	delete held;
	delete second;
	delete static_only;
	delete mixed;
	delete mixed_plain;
}

TEST_F(StringNameTable, ExitReportIsSilentWithoutLostNames) {
	// Without verbose output nothing at all is printed.
	StringName *plain = new StringName("abc");
	EXPECT_EQ(exit_report(false), "");
	delete plain;

	// Names held only by static holders go silently.
	StringName::setup();
	StringName *d = new StringName("abc", true);
	StringName *e = new StringName(String("abc"), true);
	EXPECT_EQ(exit_report(true), "");
	delete d;
	delete e;
}

TEST_F(StringNameTable, StaticNameReleasedToZeroIsReported) {
	StringName *n = new StringName("abc", true);
	StringName *copy = new StringName(*n);
	EXPECT_EQ(errors_of([&] { delete copy; }), "");
	const std::string err = errors_of([&] { delete n; });
	EXPECT_THAT(err, HasSubstr("ERROR: BUG: Unreferenced static string to 0: abc\n"));
	// The entry was freed all the same.
	EXPECT_EQ(exit_report(true), "");
}

TEST_F(StringNameTable, CopyOfDyingEntryIsEmpty) {
	StringName dying("abc");
	StringNameTestAccess::drop_last_reference(dying);

	const StringName copy(dying);
	EXPECT_TRUE(copy.is_empty());
	StringName assigned("other");
	assigned = dying;
	EXPECT_TRUE(assigned.is_empty());

	// A lookup never revives the dying entry: it makes a fresh one.
	const StringName fresh("abc");
	EXPECT_FALSE(fresh.is_empty());
	EXPECT_FALSE(fresh == dying);
	EXPECT_TRUE(fresh == StringName(String("abc")));

	StringNameTestAccess::restore_reference(dying);
}

TEST(StringNameUnconfigured, MakingCopyingAndReleasingReport) {
	const std::string report = "ERROR: Condition \"!configured\" is true.";
	StringName target;
	StringName source;
	const std::string err = errors_of([&] {
		EXPECT_TRUE(StringName("abc").is_empty());
		EXPECT_TRUE(StringName(String("abc"), true).is_empty());
		EXPECT_TRUE(StringName(source).is_empty());
		target = source;
		source.unref();
	});
	int count = 0;
	for (size_t at = err.find(report); at != std::string::npos; at = err.find(report, at + 1)) {
		count++;
	}
	// Two constructors, the copy, the release inside the assignment and the
	// explicit release.
	EXPECT_EQ(count, 5) << err;
	// Default construction and destruction check nothing.
	EXPECT_EQ(errors_of([] { StringName empty; }), "");
}

TEST_F(StringNameTable, SetupTwiceIsRefused) {
	const StringName before("abc");
	EXPECT_THAT(errors_of([] { StringName::setup(); }), HasSubstr("ERROR: Condition \"configured\" is true."));
	// The table was left as it was.
	EXPECT_TRUE(before == StringName("abc"));
}

TEST_F(StringNameTable, IndexOutsideTheTextStops) {
	const StringName name("abc");
	EXPECT_DEATH((void)name[4], "FATAL: Index p_index = 4 is out of bounds");
	EXPECT_DEATH((void)name[-1], "FATAL: Index p_index = -1 is out of bounds");
	EXPECT_DEATH((void)StringName()[1], "FATAL: Index p_index = 1 is out of bounds .0 = 0..");
}

TEST_F(StringNameTable, KeysOfHashMaps) {
	HashMap<StringName, int> map;
	const char *texts[] = { "position", "rotation", "scale", "ab", "bA" };
	for (int i = 0; i < 5; i++) {
		map[StringName(texts[i])] = i;
	}
	for (int i = 0; i < 5; i++) {
		const int *found = map.get_or_null(StringName(String(texts[i])));
		ASSERT_NE(found, nullptr) << texts[i];
		EXPECT_EQ(*found, i);
	}
	EXPECT_EQ(map.get_or_null(StringName("skew")), nullptr);
	EXPECT_EQ(DefaultHasher::hash(StringName("scale")), String("scale").hash());
}

TEST_F(StringNameTable, ConcurrentInterningAndRelease) {
	// Threads make, copy and drop the same few names; every entry they made
	// must be gone afterwards, and equal texts must always meet one entry.
	const char *texts[] = { "alpha", "beta", "gamma", "ab", "bA" };
	std::vector<std::thread> threads;
	std::atomic<int> mismatches{ 0 };
	for (int t = 0; t < 4; t++) {
		threads.emplace_back([&, t] {
			for (int i = 0; i < 2000; i++) {
				const char *text = texts[(i + t) % 5];
				StringName a(text);
				StringName b = StringName(String(text));
				StringName c(a);
				if (!(a == b) || !(c == b) || !(a == text)) {
					mismatches++;
				}
			}
		});
	}
	const StringName kept("alpha");
	for (std::thread &th : threads) {
		th.join();
	}
	EXPECT_EQ(mismatches.load(), 0);
	EXPECT_TRUE(kept == StringName("alpha"));
	StringName *held = new StringName(kept);
	EXPECT_EQ(exit_report(true), "Orphan StringName: alpha (static: 0, total: 2)\nStringName: 1 unclaimed string names at exit.\n");
	delete held;
}
