#include "core/os/os.h"

#include "core/config/engine.h"
#include "core/io/file_test_support.h"
#include "core/os/midi_driver.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Writes what the start-up writes and reads the rules' internals.
class OSTestAccess {
public:
	static void set_writing_movie(OS &p_os, bool p_writing) { p_os._writing_movie = p_writing; }
	static void set_target_ticks(uint64_t p_ticks) { OS::_target_ticks = p_ticks; }
	static uint64_t target_ticks() { return OS::_target_ticks; }
	static String user_data_dir_from(const OS &p_os, const String &p_name, bool p_use_custom, const String &p_custom) {
		return p_os._user_data_dir_from(p_name, p_use_custom, p_custom);
	}
};

namespace {

List<String> list_of(std::initializer_list<const char *> p_items) {
	List<String> list;
	for (const char *item : p_items) {
		list.push_back(item);
	}
	return list;
}

// A platform with a name, a locale, a data folder, one platform feature, a
// clock that only sleeping advances, and a record of the processes it was
// asked to start.
class PlatformOS : public TestOS {
public:
	String locale = "en_US";
	mutable uint64_t clock = 1000000;
	mutable std::vector<uint32_t> sleeps;
	std::vector<std::string> started;

	String get_name() const override { return "Windows"; }
	String get_version() const override { return "10.0.19045"; }
	String get_locale() const override { return locale; }
	bool has_platform_feature(const String &p_feature) const override { return p_feature == "pc"; }
	String get_user_data_dir_for(const String &p_user_dir) const override { return String("DATA/") + p_user_dir; }
	uint64_t get_ticks_usec() const override { return clock; }
	void delay_usec(uint32_t p_usec) const override {
		sleeps.push_back(p_usec);
		clock += p_usec;
	}
	Error create_process(const String &p_path, const List<String> &p_arguments, ProcessID *r_child_id, bool p_open_console) override {
		std::string line = utf8(p_path);
		for (const String &arg : p_arguments) {
			line += " " + utf8(arg);
		}
		started.push_back(line + (r_child_id ? " (id wanted)" : "") + (p_open_console ? " (console)" : ""));
		return OK;
	}
};

TEST(OSBase, FeatureTags) {
	PlatformOS os;
	bool server_feature = false;
	static bool *server_answer = nullptr;
	server_answer = &server_feature;
	os.set_has_server_feature_callback([](const String &p_feature) { return *server_answer && p_feature == "vulkan"; });

	const std::pair<const char *, bool> tags[] = {
		{ "windows", true },
		{ "Windows", false },
		{ "template", true },
		{ "template_release", true },
		{ "release", true },
		{ "single", true },
		{ "64", true },
		{ "x86_64", true },
		{ "x86", true },
		{ "threads", true },
		{ "nothreads", false },
		{ "pc", true },
		{ "movie", false },
		{ "debug", false },
		{ "editor", false },
		{ "mobile", false },
		{ "vulkan", false },
		{ "", false },
	};
	for (const auto &[tag, expected] : tags) {
		EXPECT_EQ(os.has_feature(tag), expected) << tag;
	}
	OSTestAccess::set_writing_movie(os, true);
	server_feature = true;
	EXPECT_TRUE(os.has_feature("movie"));
	EXPECT_TRUE(os.has_feature("vulkan"));
	EXPECT_FALSE(os.has_feature("metal"));

	// Without a name the platform id is empty too.
	TestOS nameless;
	EXPECT_EQ(nameless.get_platform_id(), "");
	EXPECT_FALSE(nameless.has_feature("pc"));
}

TEST(OSBase, SafeFolderNames) {
	TestOS os;
	struct Case {
		const char *name;
		bool allow_paths;
		const char *safe;
	};
	const Case cases[] = {
		{ "  My: Game? ", false, "My- Game-" },
		{ "a/b\\c", false, "a-b-c" },
		{ "<\"star*\"|>", false, "--star----" },
		{ ".", false, "dot" },
		{ "..", false, "twodots" },
		{ "...", false, "" },
		{ "Game...", false, "Game" },
		{ " Studio\\\\Game//Saves. ", true, "Studio/Game/Saves" },
		{ "up/../and/away", true, "up/-/and/away" },
		{ "C:\\Saves", true, "C-/Saves" },
		{ "", true, "" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(utf8(os.make_safe_dir_name(c.name, c.allow_paths)), c.safe) << c.name;
	}
}

TEST(OSBase, UserDataFolderRule) {
	PlatformOS os;
	struct Case {
		const char *name;
		bool use_custom;
		const char *custom;
		const char *folder;
	};
	const Case cases[] = {
		{ "", false, "", "DATA/velmor/app_userdata/[unnamed project]" },
		{ "   ", true, "Custom", "DATA/velmor/app_userdata/[unnamed project]" },
		{ "My: Game", false, "Ignored", "DATA/velmor/app_userdata/My- Game" },
		{ "My Game", true, "", "DATA/My Game" },
		{ "My Game", true, "Studio\\Game.", "DATA/Studio/Game" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(utf8(OSTestAccess::user_data_dir_from(os, c.name, c.use_custom, c.custom)), c.folder) << c.name;
	}
	// No project settings yet: no name is set.
	EXPECT_EQ(utf8(os.get_user_data_dir()), "DATA/velmor/app_userdata/[unnamed project]");
	TestOS bare;
	EXPECT_EQ(utf8(bare.get_user_data_dir()), ".");
}

TEST(OSBase, LocaleLanguage) {
	PlatformOS os;
	const std::pair<const char *, const char *> cases[] = {
		{ "en_US", "en" },
		{ "fil_PH", "fil" },
		{ "zh_Hant_TW", "zh" },
		{ "de", "de" },
		{ "", "" },
	};
	for (const auto &[locale, language] : cases) {
		os.locale = locale;
		EXPECT_EQ(utf8(os.get_locale_language()), language) << locale;
	}
	TestOS bare;
	EXPECT_EQ(utf8(bare.get_locale_language()), "en");
}

TEST(OSBase, FramePacing) {
	PlatformOS os;
	EXPECT_EQ(os.get_frame_delay(true), 0u);
	EXPECT_EQ(os.get_frame_delay(false), 10000u);

	Engine engine;
	engine.set_frame_delay(2);
	engine.set_max_fps(50);
	EXPECT_EQ(os.get_frame_delay(true), 2000u + 20000u);
	// The longer of the limit's frame time and the low-usage sleep.
	os.set_low_processor_usage_mode_sleep_usec(30000);
	EXPECT_EQ(os.get_frame_delay(false), 2000u + 30000u);
	os.set_low_processor_usage_mode(true);
	EXPECT_EQ(os.get_frame_delay(true), 2000u + 30000u);
	os.set_low_processor_usage_mode(false);
	engine.set_max_fps(-5);
	EXPECT_EQ(engine.get_max_fps(), 0);
	EXPECT_EQ(os.get_frame_delay(true), 2000u);

	// A frame that took no time sleeps the fixed delay and then up to the
	// target: one frame time after the previous target.
	engine.set_max_fps(50);
	OSTestAccess::set_target_ticks(os.clock);
	os.sleeps.clear();
	os.add_frame_delay(true, false);
	EXPECT_EQ(os.sleeps, std::vector<uint32_t>({ 2000, 18000 }));
	EXPECT_EQ(OSTestAccess::target_ticks(), os.clock);

	// A slow frame (50 ms) does not sleep, and the target is pulled up to
	// one frame time before now, so the next frames are not rushed.
	os.clock += 50000;
	os.sleeps.clear();
	os.add_frame_delay(true, false);
	EXPECT_EQ(os.sleeps, std::vector<uint32_t>({ 2000 }));
	EXPECT_EQ(OSTestAccess::target_ticks(), os.clock - 20000);

	// Without a frame delay or limit nothing sleeps.
	engine.set_frame_delay(0);
	engine.set_max_fps(0);
	os.sleeps.clear();
	os.add_frame_delay(true, false);
	EXPECT_TRUE(os.sleeps.empty());
}

TEST(OSBase, BootImageFitsTheWindow) {
	TestOS os;
	struct Case {
		Vector2 window;
		Vector2 image;
		Rect2 rect;
	};
	const Case cases[] = {
		{ Vector2(1920, 1080), Vector2(1000, 500), Rect2(-120, 0, 2160, 1080) },
		{ Vector2(600, 800), Vector2(1000, 500), Rect2(0, 250, 600, 300) },
		{ Vector2(500, 500), Vector2(100, 400), Rect2(0, -750, 500, 2000) },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(os.fit_boot_image_rect(c.window, c.image), c.rect);
	}
}

TEST(OSBase, PlatformStringsAndMemoryInfo) {
	TestOS os;
	EXPECT_EQ(utf8(os.get_platform_string(OS::PLATFORM_STRING_OPEN_IN_FILE_MANAGER)), "Open in File Manager");
	EXPECT_EQ(utf8(os.get_platform_string(OS::PLATFORM_STRING_SHOW_IN_FILE_MANAGER)), "Show in File Manager");
	EXPECT_EQ(reports_of([&] { EXPECT_TRUE(os.get_platform_string(OS::PlatformString(7)).is_empty()); }),
			std::vector<std::string>({ "get_platform_string|Method/function failed. Returning: \"\"|Couldn't find a string for platform string: 7." }));

	const Dictionary info = os.get_memory_info();
	ASSERT_EQ(info.size(), 4);
	const char *keys[] = { "physical", "free", "available", "stack" };
	for (int i = 0; i < 4; i++) {
		EXPECT_EQ(String(info.get_key_at_index(i)), keys[i]);
		EXPECT_EQ(int64_t(info.get_value_at_index(i)), -1);
	}
}

class RecordingMIDIDriver : public MIDIDriver {
public:
	int opened = 0;
	int closed = 0;
	Error open() override {
		opened++;
		_connected_sources.push_back("Keyboard");
		return ERR_CANT_OPEN; // The result is dropped.
	}
	void close() override { closed++; }
};

TEST(OSBase, MIDIInputGoesToTheDriver) {
	PlatformOS os;
	const std::string unsupported = "MIDI input isn't supported on Windows.";
	EXPECT_EQ(reports_of([&] { os.open_midi_inputs(); }), std::vector<std::string>({ "open_midi_inputs|" + unsupported + "|" }));
	EXPECT_EQ(reports_of([&] { os.close_midi_inputs(); }), std::vector<std::string>({ "close_midi_inputs|" + unsupported + "|" }));
	EXPECT_EQ(reports_of([&] { EXPECT_TRUE(os.get_connected_midi_inputs().is_empty()); }),
			std::vector<std::string>({ "get_connected_midi_inputs|Method/function failed. Returning: list|" + unsupported }));

	RecordingMIDIDriver driver;
	std::vector<std::string> reports = reports_of([&] {
		os.open_midi_inputs();
		const Vector<String> inputs = os.get_connected_midi_inputs();
		ASSERT_EQ(inputs.size(), 1);
		EXPECT_EQ(inputs[0], "Keyboard");
		os.close_midi_inputs();
	});
	EXPECT_TRUE(reports.empty());
	EXPECT_EQ(driver.opened, 1);
	EXPECT_EQ(driver.closed, 1);
}

TEST(OSBase, CommandLineAndProcessForwarding) {
	PlatformOS os;
	const List<String> args = list_of({ "--scene", "main.tscn" });
	const List<String> user_args = list_of({ "--level=3" });
	os.set_command_line("C:/Games/Sp\xc3\xa4ter.exe", args, user_args);
	EXPECT_EQ(os.get_executable_path(), String::from_utf8("C:/Games/Sp\xc3\xa4ter.exe"));
	EXPECT_EQ(os.get_cmdline_args().size(), 2);
	EXPECT_EQ(os.get_cmdline_args().back()->get(), "main.tscn");
	EXPECT_EQ(os.get_cmdline_user_args().front()->get(), "--level=3");
	EXPECT_TRUE(os.get_cmdline_extra_args().is_empty());

	OS::ProcessID pid = 0;
	EXPECT_EQ(os.create_instance(args, &pid), OK);
	EXPECT_EQ(os.open_with_program("viewer", list_of({ "a.png", "b.png" })), OK);
	EXPECT_EQ(os.started, std::vector<std::string>({ "C:/Games/Sp\xc3\xa4ter.exe --scene main.tscn (id wanted)", "viewer a.png b.png" }));
	EXPECT_EQ(os.get_version_alias(), "10.0.19045");

	os.set_restart_on_exit(true, list_of({ "--restart" }));
	EXPECT_TRUE(os.is_restart_on_exit_set());
	EXPECT_EQ(os.get_restart_on_exit_arguments().front()->get(), "--restart");
}

TEST(OSBase, HonestDefaults) {
	TestOS os;
	List<String> none;
	void *handle = nullptr;
	EXPECT_EQ(os.execute("tool", none), ERR_UNAVAILABLE);
	EXPECT_TRUE(os.execute_with_pipe("tool", none).is_empty());
	EXPECT_EQ(os.create_instance(none), ERR_UNAVAILABLE);
	EXPECT_EQ(os.kill(5), ERR_UNAVAILABLE);
	EXPECT_EQ(os.get_process_id(), -1);
	EXPECT_EQ(os.open_dynamic_library("lib.dll", handle), ERR_UNAVAILABLE);
	EXPECT_EQ(os.shell_open("https://example.org"), ERR_UNAVAILABLE);
	EXPECT_EQ(os.set_current_dir("/tmp"), ERR_CANT_OPEN);
	EXPECT_EQ(os.move_to_trash("file"), FAILED);
	EXPECT_EQ(os.get_stdout_type(), OS::STD_HANDLE_UNKNOWN);
	EXPECT_EQ(os.get_model_name(), "GenericDevice");
	EXPECT_EQ(os.get_locale(), "en");
	EXPECT_EQ(os.get_engine_dir_name(), "velmor");
	EXPECT_EQ(os.get_current_dir(), ".");
	EXPECT_EQ(os.get_data_dir(), ".");
	EXPECT_EQ(os.get_system_dir(OS::SYSTEM_DIR_DOCUMENTS), ".");
	EXPECT_EQ(os.expand_home_path("~/x"), "~/x");
	EXPECT_EQ(os.get_embedded_pack_offset(), 0u);
	EXPECT_TRUE(os.is_userfs_persistent());
	EXPECT_TRUE(os.request_permission("camera"));
	EXPECT_EQ(os.get_low_processor_usage_mode_sleep_usec(), 10000);
	EXPECT_EQ(os.get_exit_code(), 0);
	EXPECT_GE(os.get_processor_count(), 1);
	EXPECT_EQ(os.get_default_thread_pool_size(), os.get_processor_count());
	EXPECT_FALSE(os.command_is_meta());

	testing::internal::CaptureStderr();
	os.alert("Something broke", "Oops");
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "Oops: Something broke\n");
}

// The user data folder on disk, and the file manager request.
class OSFolders : public FileTest {};

TEST_F(OSFolders, EnsureUserDataDirCreatesTheFolderOnce) {
	os->user_data_dir = path("users/one/data");
	os->ensure_user_data_dir();
	EXPECT_TRUE(std::filesystem::is_directory(native("users/one/data")));
	write_bytes("users/one/data/keep.txt", "kept");
	os->ensure_user_data_dir();
	EXPECT_EQ(read_bytes("users/one/data/keep.txt"), "kept");
	EXPECT_TRUE(take_errors().empty());

	// A file stands where a parent folder should be: reported, and the
	// start-up goes on.
	write_bytes("blocker", "x");
	os->user_data_dir = path("blocker/data");
	take_errors();
	os->ensure_user_data_dir();
	ASSERT_FALSE(reports->conditions.empty());
	EXPECT_EQ(reports->conditions.back(), "Condition \"err != OK\" is true.");
	EXPECT_EQ(reports->errors.back(), "E:ensure_user_data_dir|Error attempting to create data dir: " + text(path("blocker/data")) + ".");
	EXPECT_FALSE(std::filesystem::exists(native("blocker/data")));
}

TEST_F(OSFolders, RemoveRecoveryLock) {
	os->user_data_dir = dir;
	write_bytes(".recovery_mode_lock", "");
	os->remove_recovery_lock();
	EXPECT_FALSE(native_exists(".recovery_mode_lock"));
	// Nothing to remove is not a failure.
	os->remove_recovery_lock();
	EXPECT_FALSE(native_exists(".recovery_mode_lock"));
	EXPECT_TRUE(take_errors().empty());
}

TEST_F(OSFolders, ResourceDirIsTheProjectFolder) {
	EXPECT_EQ(text(os->get_resource_dir()), "");
	TestProjectSettings *settings = memnew(TestProjectSettings);
	settings->set_resource_path(dir);
	EXPECT_EQ(os->get_resource_dir(), dir);
	// The store has no custom feature tags yet.
	EXPECT_FALSE(os->has_feature("my_custom_tag"));
	memdelete(settings);
}

// Records what shell_open is asked to open.
class ShellOS : public TestOS {
public:
	std::vector<std::string> opened;
	Error shell_open(const String &p_uri) override {
		opened.push_back(utf8(p_uri));
		return OK;
	}
};

TEST_F(OSFolders, ShowInFileManagerOpensTheFolder) {
	write_bytes("save.dat", "x");
	std::filesystem::create_directories(native("folder"));
	ShellOS shell;
	EXPECT_EQ(shell.shell_show_in_file_manager(path("folder")), OK);
	EXPECT_EQ(shell.shell_show_in_file_manager(String("file://") + path("save.dat")), OK);
	EXPECT_EQ(shell.shell_show_in_file_manager(path("missing/file.txt"), false), OK);
	EXPECT_EQ(shell.opened, std::vector<std::string>({ "file://" + text(path("folder")), "file://" + text(dir), "file://" + text(path("missing")) }));

	// The base has no shell.
	EXPECT_EQ(os->shell_show_in_file_manager(dir), ERR_UNAVAILABLE);
}

} // namespace
