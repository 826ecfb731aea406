#include "core/io/delta_encoding.h"
#include "core/io/file_access_patched.h"
#include "pack_test_support.h"

// Patched files: delta patches from the registry applied once, lazily, on
// the first content operation; failures remembered until the close.

namespace {

Span<uint8_t> span_of(const std::string &p_bytes) {
	return Span<uint8_t>(reinterpret_cast<const uint8_t *>(p_bytes.data()), p_bytes.size());
}

std::string delta_of(const std::string &p_old, const std::string &p_new) {
	Vector<uint8_t> delta;
	EXPECT_EQ(encode_delta(span_of(p_old), span_of(p_new), delta, 3), OK);
	return bytes_of(delta);
}

class FileAccessPatchedTest : public PackTest {
protected:
	TestProjectSettings *settings = nullptr;
	ByteWriter patches;

	void SetUp() override {
		PackTest::SetUp();
		settings = memnew(TestProjectSettings);
		settings->set_resource_path(dir);
		write_bytes("base.txt", "version one");
	}
	void TearDown() override {
		memdelete(settings);
		PackTest::TearDown();
	}

	// Appends a patch to the patch file and lists it for base.txt.
	void add_patch(const std::string &p_bytes, bool p_bundle = false) {
		const size_t offset = patches.size();
		patches.raw(p_bytes);
		write_bytes("patches.bin", patches.bytes);
		registry->add_path(path("patches.bin"), "res://base.txt", offset, p_bytes.size(), nullptr, nullptr, false, false, p_bundle, true);
	}

	Ref<FileAccessPatched> open_patched() {
		Ref<FileAccessPatched> f;
		f.instantiate();
		EXPECT_EQ(f->open_over_base(FileAccess::open("res://base.txt", FileAccess::READ)), OK);
		return f;
	}
};

} // namespace

TEST_F(FileAccessPatchedTest, PatchesApplyInOrderOnce) {
	add_patch(delta_of("version one", "version two!"));
	add_patch(delta_of("version two!", "version three, longer"));
	OS::get_singleton()->set_stdout_verbose(true);

	Ref<FileAccessPatched> f = open_patched();
	EXPECT_TRUE(f->is_open());
	EXPECT_TRUE(f->get_path().is_empty());
	reports->lines.clear();
	EXPECT_EQ(f->get_length(), 21u);
	EXPECT_EQ(reports->lines.size(), 2u);
	EXPECT_EQ(reports->lines[0].rfind("Applied delta patch to \"res://base.txt\" from \"patches.bin\" in ", 0), 0u) << reports->lines[0];
	EXPECT_EQ(text(f->get_as_utf8_string()), "version three, longer");
	f->seek(8);
	EXPECT_EQ(f->get_8(), 't');
	EXPECT_EQ(reports->lines.size(), 2u);
	OS::get_singleton()->set_stdout_verbose(false);

	// Writes change only the memory copy.
	f->seek(0);
	EXPECT_TRUE(f->store_buffer(reinterpret_cast<const uint8_t *>("V"), 1));
	EXPECT_EQ(read_bytes("base.txt"), "version one");
}

TEST_F(FileAccessPatchedTest, NoPatchesCopiesTheBase) {
	Ref<FileAccessPatched> f = open_patched();
	EXPECT_TRUE(f->ensure_patched());
	EXPECT_EQ(f->get_error(), OK);
	EXPECT_EQ(text(f->get_as_utf8_string()), "version one");
	// The memory file's own end state shows through.
	EXPECT_EQ(f->get_error(), ERR_FILE_EOF);
}

// A failure answers every later content operation with its fallback and
// is not retried.
TEST_F(FileAccessPatchedTest, FailuresAreRemembered) {
	struct Case {
		const char *what;
		std::string patch;
		bool bundle;
		Error error;
		const char *message;
	};
	const Case cases[] = {
		{ "sparse record", delta_of("version one", "x"), true, FAILED, "delta_patch.bundle" },
		{ "undecodable patch", "VLDL\x01garbage", false, FAILED, "Failed to apply delta patch (1 of 1) to \"res://base.txt\"." },
		{ "patch against other data", delta_of("other old data, long enough to be referenced", "other old data, long enough to be referenced!"), false, FAILED, "Failed to apply delta patch (1 of 1)" },
		{ "too short", "VLD", false, ERR_INVALID_DATA, "Failed to apply delta patch (1 of 1)" },
	};
	for (const Case &c : cases) {
		registry->clear();
		patches = ByteWriter();
		add_patch(c.patch, c.bundle);
		Ref<FileAccessPatched> f = open_patched();
		uint8_t buf[4];
		EXPECT_EQ(f->get_buffer(buf, 4), 0) << c.what;
		EXPECT_TRUE(f->eof_reached()) << c.what;
		EXPECT_EQ(f->get_error(), c.error) << c.what;
		EXPECT_EQ(f->get_length(), 0u);
		EXPECT_FALSE(f->store_8(1));
		const std::vector<std::string> errors = take_errors();
		EXPECT_TRUE(has_report(errors, c.message)) << c.what;
		f->seek(0);
		EXPECT_TRUE(take_errors().empty()) << c.what;

		f->close();
		EXPECT_FALSE(f->is_open());
		EXPECT_EQ(f->get_error(), OK);
	}
}

TEST_F(FileAccessPatchedTest, SetUpNeedsAnOpenBase) {
	Ref<FileAccessPatched> f;
	f.instantiate();
	Ref<FileAccess> closed = FileAccess::open("res://base.txt", FileAccess::READ);
	closed->close();
	EXPECT_EQ(f->open_over_base(closed), ERR_FILE_CANT_OPEN);
	EXPECT_EQ(f->get_error(), ERR_FILE_CANT_OPEN);
	EXPECT_EQ(f->get_length(), 0u);
	EXPECT_EQ(f->get_error(), ERR_FILE_CANT_OPEN);
	EXPECT_EQ(f->open_internal("res://base.txt", FileAccess::READ), ERR_UNAVAILABLE);
	EXPECT_EQ(f->resize(3), ERR_UNAVAILABLE);
	EXPECT_FALSE(f->file_exists("res://base.txt"));
	EXPECT_TRUE(has_report(take_errors(), "old_file.is_null()"));
	f->close();
	EXPECT_EQ(f->get_error(), OK);
}
