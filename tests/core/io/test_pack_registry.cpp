#include "core/io/dir_access_pack.h"
#include "core/io/file_access_memory.h"
#include "pack_test_support.h"

#include <atomic>
#include <set>
#include <thread>

// The registry's tables through a source that serves memory files: keys,
// replacement, delta lists, removal, the directory tree and its guards.

namespace {

// Serves every registered path as a memory file holding the record's pack
// name, so a read tells which record answered.
class MemorySource : public PackSource {
public:
	std::vector<std::string> served;
	Vector<uint8_t> content;

	bool try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) override {
		(void)p_replace_files;
		(void)p_offset;
		return p_path == "memory://pack";
	}
	Ref<FileAccess> get_file(const String &p_path, PackEntry *p_file, Error *r_error) override {
		served.push_back(text(p_path));
		content = p_file->pack.to_utf8_buffer();
		Ref<FileAccessMemory> f;
		f.instantiate();
		f->open_buffer(content.ptrw(), uint64_t(content.size()));
		if (r_error) {
			*r_error = OK;
		}
		return f;
	}
};

class PackRegistryTest : public PackTest {
protected:
	MemorySource *source = nullptr;
	const uint8_t md5[16] = { 1, 2, 3 };

	void SetUp() override {
		PackTest::SetUp();
		source = memnew(MemorySource);
		registry->add_pack_source(source);
	}

	bool add(const char *p_pack, const char *p_path, bool p_replace = false, bool p_delta = false) {
		return registry->add_path(p_pack, String::from_utf8(p_path), 7, 3, md5, source, p_replace, false, false, p_delta);
	}

	std::set<std::string> file_paths() const {
		std::set<std::string> out;
		for (const String &p : registry->get_file_paths()) {
			out.insert(text(p));
		}
		return out;
	}
};

} // namespace

TEST_F(PackRegistryTest, SpellingsOfOnePathShareItsKey) {
	ASSERT_TRUE(add("p1", "res://a.txt"));
	struct Case {
		const char *path;
		bool found;
	};
	const Case cases[] = {
		{ "res://a.txt", true },
		{ "a.txt", true },
		{ "res://./a.txt", true },
		{ "res://b/../a.txt", true },
		{ "res://b\\..\\a.txt", true },
		{ "res://A.txt", false },
		{ "res://a.txt/x", false },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(registry->has_path(c.path), c.found) << c.path;
		EXPECT_EQ(read_through(c.path), c.found ? "p1" : "<null>") << c.path;
	}
	// The source gets the caller's own text.
	EXPECT_EQ(source->served.front(), "res://a.txt");
	EXPECT_EQ(source->served.back(), "res://b\\..\\a.txt");

	uint8_t hash[16] = {};
	EXPECT_TRUE(registry->get_file_hash("a.txt", hash));
	EXPECT_EQ(memcmp(hash, md5, 16), 0);
	EXPECT_FALSE(registry->get_file_hash("b.txt", hash));
}

TEST_F(PackRegistryTest, LaterPacksReplaceOnlyWhenAsked) {
	add("p1", "res://a.txt");
	add("p2", "res://a.txt", false);
	EXPECT_EQ(read_through("res://a.txt"), "p1");
	add("p3", "a.txt", false, true);
	EXPECT_TRUE(registry->has_delta_patches("res://a.txt"));
	EXPECT_EQ(registry->get_delta_patches("res://a.txt").size(), 1);
	EXPECT_TRUE(registry->get_delta_patches("res://a.txt")[0].delta);

	// A replacing full entry drops the pending patches.
	add("p4", "res://a.txt", true);
	EXPECT_EQ(read_through("res://a.txt"), "p4");
	EXPECT_FALSE(registry->has_delta_patches("res://a.txt"));
	EXPECT_EQ(file_paths(), (std::set<std::string>{ "a.txt" }));
}

// A delta entry never touches the file table, but its path shows in the
// tree even when no pack holds the file itself.
TEST_F(PackRegistryTest, DeltaEntriesOnlyAddPatches) {
	add("p1", "res://d/b.txt", false, true);
	add("p2", "res://d/b.txt", false, true);
	EXPECT_FALSE(registry->has_path("res://d/b.txt"));
	const Vector<PackEntry> patches = registry->get_delta_patches("d/b.txt");
	ASSERT_EQ(patches.size(), 2);
	EXPECT_EQ(text(patches[0].pack), "p1");
	EXPECT_EQ(text(patches[1].pack), "p2");
	EXPECT_EQ(file_paths(), (std::set<std::string>{ "d/b.txt" }));
	EXPECT_TRUE(registry->get_delta_patches("res://other").is_empty());
}

TEST_F(PackRegistryTest, RemovalKeepsTheDirectory) {
	add("p1", "res://d/x.txt");
	add("p1", "res://d/y.txt");
	add("p1", "res://a.txt");
	EXPECT_EQ(file_paths(), (std::set<std::string>{ "a.txt", "d/x.txt", "d/y.txt" }));

	registry->remove_path("res://d/x.txt");
	registry->remove_path("res://never.txt");
	EXPECT_FALSE(registry->has_path("res://d/x.txt"));
	EXPECT_EQ(file_paths(), (std::set<std::string>{ "a.txt", "d/y.txt" }));
	registry->remove_path("d/y.txt");
	EXPECT_TRUE(registry->has_directory("res://d"));
	EXPECT_EQ(file_paths(), (std::set<std::string>{ "a.txt" }));
}

// A path ending in "/" names a directory (zip archives list them so).
TEST_F(PackRegistryTest, DirectoryPathsAddNoFile) {
	EXPECT_TRUE(add("p1", "res://e/f/"));
	EXPECT_TRUE(registry->has_directory("res://e/f"));
	EXPECT_FALSE(registry->has_path("res://e/f"));
	EXPECT_FALSE(FileAccess::exists("res://e/f"));
	EXPECT_TRUE(file_paths().empty());
}

// Entries may only shadow resource paths: one that climbs above the root,
// or names an absolute path or another scheme, is reported and skipped.
TEST_F(PackRegistryTest, PathsOutsideTheRootAreRefused) {
	write_bytes("outside.txt", "disk");
	const std::string absolute = text(path("outside.txt"));
	const std::string refused[] = { "../x.txt", "res://../x.txt", "res://a/../../x.txt", "..", "/etc/passwd", "user://save.dat", "C:/x.txt", absolute };
	for (const std::string &p : refused) {
		EXPECT_FALSE(add("evil", p.c_str())) << p;
		EXPECT_TRUE(has_report(take_errors(), "which lies outside res://")) << p;
		EXPECT_FALSE(registry->has_path(String::from_utf8(p.c_str()))) << p;
	}
	EXPECT_EQ(read_through(String::from_utf8(absolute.c_str())), "disk");
	EXPECT_TRUE(file_paths().empty());
	EXPECT_TRUE(add("fine", "res://a/../b/c.txt"));
	EXPECT_EQ(file_paths(), (std::set<std::string>{ "b/c.txt" }));
}

TEST_F(PackRegistryTest, MountingAsksTheSourcesInOrder) {
	EXPECT_EQ(registry->add_pack("nothing.bin", false, 0), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(registry->add_pack("memory://pack", false, 0), OK);
	EXPECT_TRUE(file_paths().empty());
	// A null source is ignored.
	registry->add_pack_source(nullptr);
	EXPECT_EQ(registry->add_pack("nothing.bin", false, 0), ERR_FILE_UNRECOGNIZED);
}

TEST_F(PackRegistryTest, ClearEmptiesTheTablesButKeepsSources) {
	add("p1", "res://d/x.txt");
	add("p1", "res://y.txt", false, true);
	registry->clear();
	EXPECT_FALSE(registry->has_path("res://d/x.txt"));
	EXPECT_FALSE(registry->has_delta_patches("res://y.txt"));
	EXPECT_FALSE(registry->has_directory("res://d"));
	EXPECT_EQ(registry->add_pack("memory://pack", false, 0), OK);
}

// The table's hash takes the low 32 bits of each half only.
TEST_F(PackRegistryTest, KeyHashMixesTheLowHalves) {
	PackRegistry::PathKey a;
	a.a = 0x1111111122222222ULL;
	a.b = 0x3333333344444444ULL;
	PackRegistry::PathKey b = a;
	b.a ^= 0xFFFF000000000000ULL;
	b.b ^= 0x0000FFFF00000000ULL;
	PackRegistry::PathKey c = a;
	c.a ^= 1;
	EXPECT_EQ(PackRegistry::PathKeyHasher::hash(a), PackRegistry::PathKeyHasher::hash(b));
	EXPECT_NE(PackRegistry::PathKeyHasher::hash(a), PackRegistry::PathKeyHasher::hash(c));
	EXPECT_FALSE(a == b);
}

// Loader threads look files up while a pack mounts.
TEST_F(PackRegistryTest, LookupsWhileMounting) {
	add("p0", "res://first.txt");
	std::atomic<bool> done{ false };
	std::atomic<int> misses{ 0 };
	std::vector<std::thread> readers;
	for (int t = 0; t < 4; t++) {
		readers.emplace_back([&]() {
			while (!done.load()) {
				if (!registry->has_path("res://first.txt")) {
					misses++;
				}
				registry->has_delta_patches("res://dir/5.txt");
				Ref<DirAccess> da = registry->try_open_directory("res://dir");
				std::this_thread::yield();
			}
		});
	}
	for (int i = 0; i < 2000; i++) {
		const std::string p = "res://dir/" + std::to_string(i % 50) + "/" + std::to_string(i) + ".txt";
		add("p1", p.c_str(), i % 3 == 0, i % 7 == 0);
	}
	done = true;
	for (std::thread &t : readers) {
		t.join();
	}
	EXPECT_EQ(misses.load(), 0);
	EXPECT_TRUE(registry->has_path("res://dir/1/1.txt"));
}
