#include <velmor_cpp/binding_init_object.h>

#include <velmor_cpp/core/class_db.h>
#include <velmor_cpp/core/error_macros.h>
#include <velmor_cpp/core/interface_state.h>
#include <velmor_cpp/variant/value_type_bindings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velmor {

namespace {

// Every BindingInitData ever made, released at process exit. Lives on the
// process heap: it exists before the runtime's allocator is reachable.
class InitDataList {
	static constexpr int32_t GROWTH = 32;

	int32_t count = 0;
	int32_t capacity = 0;
	BindingInitData **entries = nullptr;

public:
	void add(BindingInitData *p_data) {
		if (count == capacity) {
			BindingInitData **grown = static_cast<BindingInitData **>(std::realloc(entries, sizeof(BindingInitData *) * static_cast<size_t>(capacity + GROWTH)));
			if (grown == nullptr) {
				err_print_error("add", __FILE__, __LINE__, "Method/function failed.", "Unable to allocate memory for extension callbacks.");
				return;
			}
			entries = grown;
			capacity += GROWTH;
		}
		entries[count++] = p_data;
	}

	~InitDataList() {
		for (int32_t i = 0; i < count; i++) {
			std::free(entries[i]);
		}
		std::free(entries);
	}
};

InitDataList init_data_list;

constexpr uint32_t BUILT_FOR_MAJOR = 4;
constexpr uint32_t BUILT_FOR_MINOR = 5;
constexpr uint32_t BUILT_FOR_PATCH = 0;

// Offset of the error printer in the function table of the 4.0 interface.
constexpr size_t OLD_INTERFACE_PRINT_ERROR_OFFSET = 48;

void fill_initialization(BindingInitData *p_init_data, VLExtensionInitialization *r_initialization) {
	r_initialization->minimum_initialization_level = p_init_data->minimum_initialization_level;
	r_initialization->userdata = p_init_data;
	r_initialization->initialize = binding_initialize_level;
	r_initialization->deinitialize = binding_deinitialize_level;
}

// A runtime that offers only the 4.0 interface passes its function table in
// place of the lookup function; the table starts with the version 4.0.
bool is_old_interface(VLExtensionInterfaceGetProcAddress p_get_proc_address) {
	const uintptr_t address = reinterpret_cast<uintptr_t>(p_get_proc_address);
	if (address == 0 || address % 8 != 0) {
		return false;
	}
	uint32_t version[2];
	std::memcpy(version, reinterpret_cast<const void *>(address), sizeof(version));
	return version[0] == 4 && version[1] == 0;
}

} // namespace

BindingInitObject::BindingInitObject(VLExtensionInterfaceGetProcAddress p_get_proc_address, VLExtensionClassLibraryPtr p_library, VLExtensionInitialization *r_initialization) :
		get_proc_address(p_get_proc_address),
		library(p_library),
		initialization(r_initialization),
		init_data(static_cast<BindingInitData *>(std::calloc(1, sizeof(BindingInitData)))) {
	if (init_data != nullptr) {
		init_data_list.add(init_data);
	}
}

// A missing BindingInitData (the process heap was exhausted) is left null;
// init() then refuses with its report instead of writing through it.
void BindingInitObject::set_initializer(LevelCallback p_initializer) {
	if (init_data != nullptr) {
		init_data->initializer = p_initializer;
	}
}

void BindingInitObject::set_terminator(LevelCallback p_terminator) {
	if (init_data != nullptr) {
		init_data->terminator = p_terminator;
	}
}

void BindingInitObject::set_minimum_level(ModuleInitializationLevel p_level) {
	if (init_data != nullptr) {
		init_data->minimum_initialization_level = p_level;
	}
}

void BindingInitObject::set_startup_callback(VLExtensionMainLoopStartupCallback p_callback) {
	if (init_data != nullptr) {
		init_data->main_loop_callbacks.startup_func = p_callback;
	}
}

void BindingInitObject::set_shutdown_callback(VLExtensionMainLoopShutdownCallback p_callback) {
	if (init_data != nullptr) {
		init_data->main_loop_callbacks.shutdown_func = p_callback;
	}
}

void BindingInitObject::set_frame_callback(VLExtensionMainLoopFrameCallback p_callback) {
	if (init_data != nullptr) {
		init_data->main_loop_callbacks.frame_func = p_callback;
	}
}

bool BindingInitObject::init() const {
	return binding_init_object_init(get_proc_address, library, init_data, initialization);
}

bool binding_init_object_init(VLExtensionInterfaceGetProcAddress p_get_proc_address, VLExtensionClassLibraryPtr p_library, BindingInitData *p_init_data, VLExtensionInitialization *r_initialization) {
	if (p_init_data == nullptr || p_init_data->initializer == nullptr) {
		err_print_error("init", __FILE__, __LINE__, "Method/function failed. Returning: false", "Initialization callback must be defined.");
		return false;
	}

	// The interface is loaded once per process; a later entry call only
	// hands out the level callbacks again.
	if (internal::interface_loaded) {
		fill_initialization(p_init_data, r_initialization);
		return true;
	}

	return binding_init(p_get_proc_address, p_library, p_init_data, r_initialization);
}

bool binding_init(VLExtensionInterfaceGetProcAddress p_get_proc_address, VLExtensionClassLibraryPtr p_library, BindingInitData *p_init_data, VLExtensionInitialization *r_initialization) {
	if (is_old_interface(p_get_proc_address)) {
		VLExtensionInterfacePrintError old_print_error;
		const uintptr_t table = reinterpret_cast<uintptr_t>(p_get_proc_address);
		std::memcpy(&old_print_error, reinterpret_cast<const void *>(table + OLD_INTERFACE_PRINT_ERROR_OFFSET), sizeof(old_print_error));
		internal::print_error = old_print_error;
		internal::print_error("Cannot load a VLExtension built for Velmor 4.1+ in Velmor 4.0.", "init", __FILE__, __LINE__, false);
		return false;
	}

	// Without the error printer nothing can be reported through the runtime.
	internal::print_error = p_get_proc_address != nullptr ? reinterpret_cast<VLExtensionInterfacePrintError>(p_get_proc_address("print_error")) : nullptr;
	if (internal::print_error == nullptr) {
		std::fputs("ERROR: Unable to load VLExtension interface function print_error().\n", stdout);
		std::fflush(stdout);
		return false;
	}

	internal::get_proc_address = p_get_proc_address;
	internal::library = p_library;
	internal::token = p_library;

	internal::get_velmor_version2 = reinterpret_cast<VLExtensionInterfaceGetVelmorVersion2>(p_get_proc_address("get_velmor_version2"));
	if (internal::get_velmor_version2 == nullptr) {
		internal::print_error("Unable to load VLExtension interface function get_velmor_version2()", "init", __FILE__, __LINE__, false);
		return false;
	}

	VLExtensionVersionRecord2 version = {};
	internal::get_velmor_version2(&version);
	// The patch number is never compared: any 4.5 or later runtime will do.
	if (version.major < BUILT_FOR_MAJOR || (version.major == BUILT_FOR_MAJOR && version.minor < BUILT_FOR_MINOR)) {
		char message[128];
		std::snprintf(message, sizeof(message), "Cannot load a VLExtension built for Velmor %d.%d.%d using an older version of Velmor (%d.%d.%d).",
				static_cast<int>(BUILT_FOR_MAJOR), static_cast<int>(BUILT_FOR_MINOR), static_cast<int>(BUILT_FOR_PATCH),
				static_cast<int>(version.major), static_cast<int>(version.minor), static_cast<int>(version.patch));
		internal::print_error(message, "init", __FILE__, __LINE__, false);
		return false;
	}

	// Every function is required. The first one missing stops start-up; the
	// ones fetched before it stay stored.
#define VELMOR_LOAD_INTERFACE_FUNCTION(m_name, m_type) \
	internal::m_name = reinterpret_cast<m_type>(p_get_proc_address(#m_name)); \
	if (internal::m_name == nullptr) { \
		internal::print_error("Unable to load VLExtension interface function " #m_name "()", "init", __FILE__, __LINE__, false); \
		return false; \
	}
	VLEXTENSION_INTERFACE_REMAINING_FUNCTIONS(VELMOR_LOAD_INTERFACE_FUNCTION)
#undef VELMOR_LOAD_INTERFACE_FUNCTION

	fill_initialization(p_init_data, r_initialization);

	setup_value_type_bindings();
	ClassDB::run_engine_class_registrations();

	internal::interface_loaded = true;
	return true;
}

} // namespace velmor
