#pragma once

// The native extension interface as this library sees it: the records that
// cross between the runtime and the library, the types of the interface
// functions that start-up fetches by name, and the lists of those names.
//
// The library links no runtime code; everything here is plain data and
// function-pointer types, usable from C.

#include <stddef.h>
#include <stdint.h>

#ifndef __cplusplus
#include <uchar.h>
#include <wchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The one symbol the library exports.
#if defined(_WIN32)
#define VLEXTENSION_EXPORT __declspec(dllexport)
#else
#define VLEXTENSION_EXPORT __attribute__((visibility("default")))
#endif

typedef uint8_t VLExtensionBool;
typedef int64_t VLExtensionInt;
typedef uint64_t VLObjectInstanceID;

// Every runtime value or object crosses as an untyped pointer.
typedef void *VLExtensionVariantPtr;
typedef const void *VLExtensionConstVariantPtr;
typedef void *VLExtensionUninitializedVariantPtr;
typedef void *VLExtensionStringPtr;
typedef const void *VLExtensionConstStringPtr;
typedef void *VLExtensionUninitializedStringPtr;
typedef void *VLExtensionStringNamePtr;
typedef const void *VLExtensionConstStringNamePtr;
typedef void *VLExtensionUninitializedStringNamePtr;
typedef void *VLExtensionTypePtr;
typedef const void *VLExtensionConstTypePtr;
typedef void *VLExtensionUninitializedTypePtr;
typedef void *VLExtensionObjectPtr;
typedef const void *VLExtensionConstObjectPtr;
typedef void *VLExtensionUninitializedObjectPtr;
typedef void *VLExtensionRefPtr;
typedef const void *VLExtensionConstRefPtr;
typedef const void *VLExtensionMethodBindPtr;
typedef void *VLExtensionClassInstancePtr;
typedef void *VLExtensionClassLibraryPtr;
typedef void *VLExtensionScriptInstanceDataPtr;
typedef void *VLExtensionScriptInstancePtr;
typedef void *VLExtensionScriptLanguagePtr;

// Value type codes 0 (nil) to 38; 39 is the count and never a valid type.
typedef uint32_t VLExtensionVariantType;
#define VLEXTENSION_VARIANT_TYPE_NIL 0
#define VLEXTENSION_VARIANT_TYPE_OBJECT 24
#define VLEXTENSION_VARIANT_TYPE_VARIANT_MAX 39

// Operator codes 0 to 24; 25 is the count.
typedef uint32_t VLExtensionVariantOperator;
#define VLEXTENSION_VARIANT_OP_MAX 25

typedef int32_t VLExtensionInitializationLevel;
#define INITIALIZATION_LEVEL_CORE 0
#define INITIALIZATION_LEVEL_SERVERS 1
#define INITIALIZATION_LEVEL_SCENE 2
#define INITIALIZATION_LEVEL_EDITOR 3

// Outcome of a Variant-style call: 12 bytes.
typedef enum {
	VLEXTENSION_CALL_OK = 0,
	VLEXTENSION_CALL_ERROR_INVALID_METHOD = 1,
	VLEXTENSION_CALL_ERROR_INVALID_ARGUMENT = 2,
	VLEXTENSION_CALL_ERROR_TOO_MANY_ARGUMENTS = 3,
	VLEXTENSION_CALL_ERROR_TOO_FEW_ARGUMENTS = 4,
	VLEXTENSION_CALL_ERROR_INSTANCE_IS_NULL = 5,
	VLEXTENSION_CALL_ERROR_METHOD_NOT_CONST = 6,
} VLExtensionCallErrorType;

typedef struct {
	uint32_t error;
	int32_t argument;
	int32_t expected;
} VLExtensionCallError;

// Filled by get_velmor_version2: 56 bytes.
typedef struct {
	uint32_t major;
	uint32_t minor;
	uint32_t patch;
	uint32_t hex;
	const char *status;
	const char *build;
	const char *hash;
	uint64_t timestamp;
	const char *string;
} VLExtensionVersionRecord2;

// The extension initialization record, filled by the entry point: 32 bytes.
typedef struct {
	VLExtensionInitializationLevel minimum_initialization_level;
	void *userdata;
	void (*initialize)(void *p_userdata, VLExtensionInitializationLevel p_level);
	void (*deinitialize)(void *p_userdata, VLExtensionInitializationLevel p_level);
} VLExtensionInitialization;

// Handed to register_main_loop_callbacks: 24 bytes.
typedef void (*VLExtensionMainLoopStartupCallback)(void);
typedef void (*VLExtensionMainLoopShutdownCallback)(void);
typedef void (*VLExtensionMainLoopFrameCallback)(void);
typedef struct {
	VLExtensionMainLoopStartupCallback startup_func;
	VLExtensionMainLoopShutdownCallback shutdown_func;
	VLExtensionMainLoopFrameCallback frame_func;
} VLExtensionMainLoopCallbacks;

// Instance bindings: 24 bytes.
typedef void *(*VLExtensionInstanceBindingCreateCallback)(void *p_token, void *p_instance);
typedef void (*VLExtensionInstanceBindingFreeCallback)(void *p_token, void *p_instance, void *p_binding);
typedef VLExtensionBool (*VLExtensionInstanceBindingReferenceCallback)(void *p_token, void *p_binding, VLExtensionBool p_reference);
typedef struct {
	VLExtensionInstanceBindingCreateCallback create_callback;
	VLExtensionInstanceBindingFreeCallback free_callback;
	VLExtensionInstanceBindingReferenceCallback reference_callback;
} VLExtensionInstanceBindingCallbacks;

// Property description: 48 bytes.
typedef struct {
	VLExtensionVariantType type;
	VLExtensionStringNamePtr name;
	VLExtensionStringNamePtr class_name;
	uint32_t hint;
	VLExtensionStringPtr hint_string;
	uint32_t usage;
} VLExtensionPropertyInfo;

// Method record: 88 bytes.
typedef void (*VLExtensionClassMethodCall)(void *p_method_userdata, VLExtensionClassInstancePtr p_instance, const VLExtensionConstVariantPtr *p_args, VLExtensionInt p_argument_count, VLExtensionVariantPtr r_return, VLExtensionCallError *r_error);
typedef void (*VLExtensionClassMethodPtrCall)(void *p_method_userdata, VLExtensionClassInstancePtr p_instance, const VLExtensionConstTypePtr *p_args, VLExtensionTypePtr r_ret);
typedef struct {
	VLExtensionStringNamePtr name;
	void *method_userdata;
	VLExtensionClassMethodCall call_func;
	VLExtensionClassMethodPtrCall ptrcall_func;
	uint32_t method_flags;
	VLExtensionBool has_return_value;
	VLExtensionPropertyInfo *return_value_info;
	int32_t return_value_metadata;
	uint32_t argument_count;
	VLExtensionPropertyInfo *arguments_info;
	int32_t *arguments_metadata;
	uint32_t default_argument_count;
	VLExtensionVariantPtr *default_arguments;
} VLExtensionClassMethodInfo;

// Virtual method declaration: 88 bytes. The return value's record is held
// inline.
typedef struct {
	VLExtensionStringNamePtr name;
	uint32_t method_flags;
	VLExtensionPropertyInfo return_value;
	int32_t return_value_metadata;
	uint32_t argument_count;
	VLExtensionPropertyInfo *arguments;
	int32_t *arguments_metadata;
} VLExtensionClassVirtualMethodInfo;

// Class creation record, version 4: 160 bytes.
typedef VLExtensionBool (*VLExtensionClassSet)(VLExtensionClassInstancePtr p_instance, VLExtensionConstStringNamePtr p_name, VLExtensionConstVariantPtr p_value);
typedef VLExtensionBool (*VLExtensionClassGet)(VLExtensionClassInstancePtr p_instance, VLExtensionConstStringNamePtr p_name, VLExtensionVariantPtr r_ret);
typedef const VLExtensionPropertyInfo *(*VLExtensionClassGetPropertyList)(VLExtensionClassInstancePtr p_instance, uint32_t *r_count);
typedef void (*VLExtensionClassFreePropertyList)(VLExtensionClassInstancePtr p_instance, const VLExtensionPropertyInfo *p_list, uint32_t p_count);
typedef VLExtensionBool (*VLExtensionClassPropertyCanRevert)(VLExtensionClassInstancePtr p_instance, VLExtensionConstStringNamePtr p_name);
typedef VLExtensionBool (*VLExtensionClassPropertyGetRevert)(VLExtensionClassInstancePtr p_instance, VLExtensionConstStringNamePtr p_name, VLExtensionVariantPtr r_ret);
typedef VLExtensionBool (*VLExtensionClassValidateProperty)(VLExtensionClassInstancePtr p_instance, VLExtensionPropertyInfo *p_property);
typedef void (*VLExtensionClassNotification)(VLExtensionClassInstancePtr p_instance, int32_t p_what, VLExtensionBool p_reversed);
typedef void (*VLExtensionClassToString)(VLExtensionClassInstancePtr p_instance, VLExtensionBool *r_is_valid, VLExtensionStringPtr p_out);
typedef void (*VLExtensionClassReference)(VLExtensionClassInstancePtr p_instance);
typedef void (*VLExtensionClassUnreference)(VLExtensionClassInstancePtr p_instance);
typedef VLExtensionObjectPtr (*VLExtensionClassCreateInstance)(void *p_class_userdata, VLExtensionBool p_notify_postinitialize);
typedef void (*VLExtensionClassFreeInstance)(void *p_class_userdata, VLExtensionClassInstancePtr p_instance);
typedef VLExtensionClassInstancePtr (*VLExtensionClassRecreateInstance)(void *p_class_userdata, VLExtensionObjectPtr p_object);
typedef void (*VLExtensionClassCallVirtual)(VLExtensionClassInstancePtr p_instance, const VLExtensionConstTypePtr *p_args, VLExtensionTypePtr r_ret);
typedef VLExtensionClassCallVirtual (*VLExtensionClassGetVirtual)(void *p_class_userdata, VLExtensionConstStringNamePtr p_name, uint32_t p_hash);
typedef void *(*VLExtensionClassGetVirtualCallData)(void *p_class_userdata, VLExtensionConstStringNamePtr p_name, uint32_t p_hash);
typedef void (*VLExtensionClassCallVirtualWithData)(VLExtensionClassInstancePtr p_instance, VLExtensionConstStringNamePtr p_name, void *p_virtual_call_userdata, const VLExtensionConstTypePtr *p_args, VLExtensionTypePtr r_ret);
typedef struct {
	VLExtensionBool is_virtual;
	VLExtensionBool is_abstract;
	VLExtensionBool is_exposed;
	VLExtensionBool is_runtime;
	VLExtensionConstStringPtr icon_path;
	VLExtensionClassSet set_func;
	VLExtensionClassGet get_func;
	VLExtensionClassGetPropertyList get_property_list_func;
	VLExtensionClassFreePropertyList free_property_list_func;
	VLExtensionClassPropertyCanRevert property_can_revert_func;
	VLExtensionClassPropertyGetRevert property_get_revert_func;
	VLExtensionClassValidateProperty validate_property_func;
	VLExtensionClassNotification notification_func;
	VLExtensionClassToString to_string_func;
	VLExtensionClassReference reference_func;
	VLExtensionClassUnreference unreference_func;
	VLExtensionClassCreateInstance create_instance_func;
	VLExtensionClassFreeInstance free_instance_func;
	VLExtensionClassRecreateInstance recreate_instance_func;
	VLExtensionClassGetVirtual get_virtual_func;
	VLExtensionClassGetVirtualCallData get_virtual_call_data_func;
	VLExtensionClassCallVirtualWithData call_virtual_with_data_func;
	void *class_userdata;
} VLExtensionClassCreationInfo4;

// Records whose fields no part of the library touches yet; only pointers to
// them cross.
typedef struct VLExtensionCallableCustomInfo2 VLExtensionCallableCustomInfo2;
typedef struct VLExtensionScriptInstanceInfo3 VLExtensionScriptInstanceInfo3;

// Function types handed out by the typed value-function getters.
typedef void (*VLExtensionVariantFromTypeConstructorFunc)(VLExtensionUninitializedVariantPtr r_dest, VLExtensionTypePtr p_value);
typedef void (*VLExtensionTypeFromVariantConstructorFunc)(VLExtensionUninitializedTypePtr r_dest, VLExtensionVariantPtr p_variant);
typedef void *(*VLExtensionVariantGetInternalPtrFunc)(VLExtensionVariantPtr p_variant);
typedef void (*VLExtensionPtrOperatorEvaluator)(VLExtensionConstTypePtr p_left, VLExtensionConstTypePtr p_right, VLExtensionTypePtr r_result);
typedef void (*VLExtensionPtrBuiltInMethod)(VLExtensionTypePtr p_base, const VLExtensionConstTypePtr *p_args, VLExtensionTypePtr r_return, int p_argument_count);
typedef void (*VLExtensionPtrConstructor)(VLExtensionUninitializedTypePtr p_base, const VLExtensionConstTypePtr *p_args);
typedef void (*VLExtensionPtrDestructor)(VLExtensionTypePtr p_base);
typedef void (*VLExtensionPtrSetter)(VLExtensionTypePtr p_base, VLExtensionConstTypePtr p_value);
typedef void (*VLExtensionPtrGetter)(VLExtensionConstTypePtr p_base, VLExtensionTypePtr r_value);
typedef void (*VLExtensionPtrIndexedSetter)(VLExtensionTypePtr p_base, VLExtensionInt p_index, VLExtensionConstTypePtr p_value);
typedef void (*VLExtensionPtrIndexedGetter)(VLExtensionConstTypePtr p_base, VLExtensionInt p_index, VLExtensionTypePtr r_value);
typedef void (*VLExtensionPtrKeyedSetter)(VLExtensionTypePtr p_base, VLExtensionConstTypePtr p_key, VLExtensionConstTypePtr p_value);
typedef void (*VLExtensionPtrKeyedGetter)(VLExtensionConstTypePtr p_base, VLExtensionConstTypePtr p_key, VLExtensionTypePtr r_value);
typedef uint32_t (*VLExtensionPtrKeyedChecker)(VLExtensionConstVariantPtr p_base, VLExtensionConstVariantPtr p_key);
typedef void (*VLExtensionPtrUtilityFunction)(VLExtensionTypePtr r_return, const VLExtensionConstTypePtr *p_args, int p_argument_count);

typedef void (*VLExtensionWorkerThreadPoolGroupTask)(void *p_userdata, uint32_t p_index);
typedef void (*VLExtensionWorkerThreadPoolTask)(void *p_userdata);
typedef void (*VLExtensionEditorGetClassesUsedCallback)(VLExtensionTypePtr p_packed_string_array);

// Lookup and entry point.
typedef void (*VLExtensionInterfaceFunctionPtr)(void);
typedef VLExtensionInterfaceFunctionPtr (*VLExtensionInterfaceGetProcAddress)(const char *p_function_name);
typedef VLExtensionBool (*VLExtensionInitializationFunction)(VLExtensionInterfaceGetProcAddress p_get_proc_address, VLExtensionClassLibraryPtr p_library, VLExtensionInitialization *r_initialization);

// Interface functions, one type each.
typedef void (*VLExtensionInterfaceGetVelmorVersion2)(VLExtensionVersionRecord2 *r_version);

typedef void *(*VLExtensionInterfaceMemAlloc)(size_t p_bytes);
typedef void *(*VLExtensionInterfaceMemRealloc)(void *p_ptr, size_t p_bytes);
typedef void (*VLExtensionInterfaceMemFree)(void *p_ptr);

typedef void (*VLExtensionInterfacePrintError)(const char *p_description, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool p_editor_notify);
typedef void (*VLExtensionInterfacePrintErrorWithMessage)(const char *p_description, const char *p_message, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool p_editor_notify);
typedef void (*VLExtensionInterfacePrintWarning)(const char *p_description, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool p_editor_notify);
typedef void (*VLExtensionInterfacePrintWarningWithMessage)(const char *p_description, const char *p_message, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool p_editor_notify);
typedef void (*VLExtensionInterfacePrintScriptError)(const char *p_description, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool p_editor_notify);
typedef void (*VLExtensionInterfacePrintScriptErrorWithMessage)(const char *p_description, const char *p_message, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool p_editor_notify);

typedef uint64_t (*VLExtensionInterfaceGetNativeStructSize)(VLExtensionConstStringNamePtr p_name);

typedef void (*VLExtensionInterfaceVariantNewCopy)(VLExtensionUninitializedVariantPtr r_dest, VLExtensionConstVariantPtr p_src);
typedef void (*VLExtensionInterfaceVariantNewNil)(VLExtensionUninitializedVariantPtr r_dest);
typedef void (*VLExtensionInterfaceVariantDestroy)(VLExtensionVariantPtr p_self);
typedef void (*VLExtensionInterfaceVariantCall)(VLExtensionVariantPtr p_self, VLExtensionConstStringNamePtr p_method, const VLExtensionConstVariantPtr *p_args, VLExtensionInt p_argument_count, VLExtensionUninitializedVariantPtr r_return, VLExtensionCallError *r_error);
typedef void (*VLExtensionInterfaceVariantCallStatic)(VLExtensionVariantType p_type, VLExtensionConstStringNamePtr p_method, const VLExtensionConstVariantPtr *p_args, VLExtensionInt p_argument_count, VLExtensionUninitializedVariantPtr r_return, VLExtensionCallError *r_error);
typedef void (*VLExtensionInterfaceVariantEvaluate)(VLExtensionVariantOperator p_op, VLExtensionConstVariantPtr p_a, VLExtensionConstVariantPtr p_b, VLExtensionUninitializedVariantPtr r_return, VLExtensionBool *r_valid);
typedef void (*VLExtensionInterfaceVariantSet)(VLExtensionVariantPtr p_self, VLExtensionConstVariantPtr p_key, VLExtensionConstVariantPtr p_value, VLExtensionBool *r_valid);
typedef void (*VLExtensionInterfaceVariantSetNamed)(VLExtensionVariantPtr p_self, VLExtensionConstStringNamePtr p_key, VLExtensionConstVariantPtr p_value, VLExtensionBool *r_valid);
typedef void (*VLExtensionInterfaceVariantSetKeyed)(VLExtensionVariantPtr p_self, VLExtensionConstVariantPtr p_key, VLExtensionConstVariantPtr p_value, VLExtensionBool *r_valid);
typedef void (*VLExtensionInterfaceVariantSetIndexed)(VLExtensionVariantPtr p_self, VLExtensionInt p_index, VLExtensionConstVariantPtr p_value, VLExtensionBool *r_valid, VLExtensionBool *r_oob);
typedef void (*VLExtensionInterfaceVariantGet)(VLExtensionConstVariantPtr p_self, VLExtensionConstVariantPtr p_key, VLExtensionUninitializedVariantPtr r_ret, VLExtensionBool *r_valid);
typedef void (*VLExtensionInterfaceVariantGetNamed)(VLExtensionConstVariantPtr p_self, VLExtensionConstStringNamePtr p_key, VLExtensionUninitializedVariantPtr r_ret, VLExtensionBool *r_valid);
typedef void (*VLExtensionInterfaceVariantGetKeyed)(VLExtensionConstVariantPtr p_self, VLExtensionConstVariantPtr p_key, VLExtensionUninitializedVariantPtr r_ret, VLExtensionBool *r_valid);
typedef void (*VLExtensionInterfaceVariantGetIndexed)(VLExtensionConstVariantPtr p_self, VLExtensionInt p_index, VLExtensionUninitializedVariantPtr r_ret, VLExtensionBool *r_valid, VLExtensionBool *r_oob);
typedef VLExtensionBool (*VLExtensionInterfaceVariantIterInit)(VLExtensionConstVariantPtr p_self, VLExtensionUninitializedVariantPtr r_iter, VLExtensionBool *r_valid);
typedef VLExtensionBool (*VLExtensionInterfaceVariantIterNext)(VLExtensionConstVariantPtr p_self, VLExtensionVariantPtr r_iter, VLExtensionBool *r_valid);
typedef void (*VLExtensionInterfaceVariantIterGet)(VLExtensionConstVariantPtr p_self, VLExtensionVariantPtr r_iter, VLExtensionUninitializedVariantPtr r_ret, VLExtensionBool *r_valid);
typedef VLExtensionInt (*VLExtensionInterfaceVariantHash)(VLExtensionConstVariantPtr p_self);
typedef VLExtensionInt (*VLExtensionInterfaceVariantRecursiveHash)(VLExtensionConstVariantPtr p_self, VLExtensionInt p_recursion_count);
typedef VLExtensionBool (*VLExtensionInterfaceVariantHashCompare)(VLExtensionConstVariantPtr p_self, VLExtensionConstVariantPtr p_other);
typedef VLExtensionBool (*VLExtensionInterfaceVariantBooleanize)(VLExtensionConstVariantPtr p_self);
typedef void (*VLExtensionInterfaceVariantDuplicate)(VLExtensionConstVariantPtr p_self, VLExtensionUninitializedVariantPtr r_ret, VLExtensionBool p_deep);
typedef void (*VLExtensionInterfaceVariantStringify)(VLExtensionConstVariantPtr p_self, VLExtensionUninitializedStringPtr r_ret);
typedef VLExtensionVariantType (*VLExtensionInterfaceVariantGetType)(VLExtensionConstVariantPtr p_self);
typedef VLExtensionBool (*VLExtensionInterfaceVariantHasMethod)(VLExtensionConstVariantPtr p_self, VLExtensionConstStringNamePtr p_method);
typedef VLExtensionBool (*VLExtensionInterfaceVariantHasMember)(VLExtensionVariantType p_type, VLExtensionConstStringNamePtr p_member);
typedef VLExtensionBool (*VLExtensionInterfaceVariantHasKey)(VLExtensionConstVariantPtr p_self, VLExtensionConstVariantPtr p_key, VLExtensionBool *r_valid);
typedef VLObjectInstanceID (*VLExtensionInterfaceVariantGetObjectInstanceId)(VLExtensionConstVariantPtr p_self);
typedef void (*VLExtensionInterfaceVariantGetTypeName)(VLExtensionVariantType p_type, VLExtensionUninitializedStringPtr r_name);
typedef VLExtensionBool (*VLExtensionInterfaceVariantCanConvert)(VLExtensionVariantType p_from, VLExtensionVariantType p_to);
typedef VLExtensionBool (*VLExtensionInterfaceVariantCanConvertStrict)(VLExtensionVariantType p_from, VLExtensionVariantType p_to);

typedef VLExtensionVariantFromTypeConstructorFunc (*VLExtensionInterfaceGetVariantFromTypeConstructor)(VLExtensionVariantType p_type);
typedef VLExtensionTypeFromVariantConstructorFunc (*VLExtensionInterfaceGetVariantToTypeConstructor)(VLExtensionVariantType p_type);
typedef VLExtensionVariantGetInternalPtrFunc (*VLExtensionInterfaceVariantGetPtrInternalGetter)(VLExtensionVariantType p_type);
typedef VLExtensionPtrOperatorEvaluator (*VLExtensionInterfaceVariantGetPtrOperatorEvaluator)(VLExtensionVariantOperator p_operator, VLExtensionVariantType p_type_a, VLExtensionVariantType p_type_b);
typedef VLExtensionPtrBuiltInMethod (*VLExtensionInterfaceVariantGetPtrBuiltinMethod)(VLExtensionVariantType p_type, VLExtensionConstStringNamePtr p_method, VLExtensionInt p_hash);
typedef VLExtensionPtrConstructor (*VLExtensionInterfaceVariantGetPtrConstructor)(VLExtensionVariantType p_type, int32_t p_constructor);
typedef VLExtensionPtrDestructor (*VLExtensionInterfaceVariantGetPtrDestructor)(VLExtensionVariantType p_type);
typedef void (*VLExtensionInterfaceVariantConstruct)(VLExtensionVariantType p_type, VLExtensionUninitializedVariantPtr r_base, const VLExtensionConstVariantPtr *p_args, int32_t p_argument_count, VLExtensionCallError *r_error);
typedef VLExtensionPtrSetter (*VLExtensionInterfaceVariantGetPtrSetter)(VLExtensionVariantType p_type, VLExtensionConstStringNamePtr p_member);
typedef VLExtensionPtrGetter (*VLExtensionInterfaceVariantGetPtrGetter)(VLExtensionVariantType p_type, VLExtensionConstStringNamePtr p_member);
typedef VLExtensionPtrIndexedSetter (*VLExtensionInterfaceVariantGetPtrIndexedSetter)(VLExtensionVariantType p_type);
typedef VLExtensionPtrIndexedGetter (*VLExtensionInterfaceVariantGetPtrIndexedGetter)(VLExtensionVariantType p_type);
typedef VLExtensionPtrKeyedSetter (*VLExtensionInterfaceVariantGetPtrKeyedSetter)(VLExtensionVariantType p_type);
typedef VLExtensionPtrKeyedGetter (*VLExtensionInterfaceVariantGetPtrKeyedGetter)(VLExtensionVariantType p_type);
typedef VLExtensionPtrKeyedChecker (*VLExtensionInterfaceVariantGetPtrKeyedChecker)(VLExtensionVariantType p_type);
typedef void (*VLExtensionInterfaceVariantGetConstantValue)(VLExtensionVariantType p_type, VLExtensionConstStringNamePtr p_constant, VLExtensionUninitializedVariantPtr r_ret);
typedef VLExtensionPtrUtilityFunction (*VLExtensionInterfaceVariantGetPtrUtilityFunction)(VLExtensionConstStringNamePtr p_function, VLExtensionInt p_hash);

typedef void (*VLExtensionInterfaceStringNewWithLatin1Chars)(VLExtensionUninitializedStringPtr r_dest, const char *p_contents);
typedef void (*VLExtensionInterfaceStringNewWithUtf8Chars)(VLExtensionUninitializedStringPtr r_dest, const char *p_contents);
typedef void (*VLExtensionInterfaceStringNewWithUtf16Chars)(VLExtensionUninitializedStringPtr r_dest, const char16_t *p_contents);
typedef void (*VLExtensionInterfaceStringNewWithUtf32Chars)(VLExtensionUninitializedStringPtr r_dest, const char32_t *p_contents);
typedef void (*VLExtensionInterfaceStringNewWithWideChars)(VLExtensionUninitializedStringPtr r_dest, const wchar_t *p_contents);
typedef void (*VLExtensionInterfaceStringNewWithLatin1CharsAndLen)(VLExtensionUninitializedStringPtr r_dest, const char *p_contents, VLExtensionInt p_size);
typedef void (*VLExtensionInterfaceStringNewWithUtf8CharsAndLen)(VLExtensionUninitializedStringPtr r_dest, const char *p_contents, VLExtensionInt p_size);
typedef VLExtensionInt (*VLExtensionInterfaceStringNewWithUtf8CharsAndLen2)(VLExtensionUninitializedStringPtr r_dest, const char *p_contents, VLExtensionInt p_size);
typedef void (*VLExtensionInterfaceStringNewWithUtf16CharsAndLen)(VLExtensionUninitializedStringPtr r_dest, const char16_t *p_contents, VLExtensionInt p_char_count);
typedef VLExtensionInt (*VLExtensionInterfaceStringNewWithUtf16CharsAndLen2)(VLExtensionUninitializedStringPtr r_dest, const char16_t *p_contents, VLExtensionInt p_char_count, VLExtensionBool p_default_little_endian);
typedef void (*VLExtensionInterfaceStringNewWithUtf32CharsAndLen)(VLExtensionUninitializedStringPtr r_dest, const char32_t *p_contents, VLExtensionInt p_char_count);
typedef void (*VLExtensionInterfaceStringNewWithWideCharsAndLen)(VLExtensionUninitializedStringPtr r_dest, const wchar_t *p_contents, VLExtensionInt p_char_count);
typedef VLExtensionInt (*VLExtensionInterfaceStringToLatin1Chars)(VLExtensionConstStringPtr p_self, char *r_text, VLExtensionInt p_max_write_length);
typedef VLExtensionInt (*VLExtensionInterfaceStringToUtf8Chars)(VLExtensionConstStringPtr p_self, char *r_text, VLExtensionInt p_max_write_length);
typedef VLExtensionInt (*VLExtensionInterfaceStringToUtf16Chars)(VLExtensionConstStringPtr p_self, char16_t *r_text, VLExtensionInt p_max_write_length);
typedef VLExtensionInt (*VLExtensionInterfaceStringToUtf32Chars)(VLExtensionConstStringPtr p_self, char32_t *r_text, VLExtensionInt p_max_write_length);
typedef VLExtensionInt (*VLExtensionInterfaceStringToWideChars)(VLExtensionConstStringPtr p_self, wchar_t *r_text, VLExtensionInt p_max_write_length);
typedef char32_t *(*VLExtensionInterfaceStringOperatorIndex)(VLExtensionStringPtr p_self, VLExtensionInt p_index);
typedef const char32_t *(*VLExtensionInterfaceStringOperatorIndexConst)(VLExtensionConstStringPtr p_self, VLExtensionInt p_index);
typedef void (*VLExtensionInterfaceStringOperatorPlusEqString)(VLExtensionStringPtr p_self, VLExtensionConstStringPtr p_b);
typedef void (*VLExtensionInterfaceStringOperatorPlusEqChar)(VLExtensionStringPtr p_self, char32_t p_b);
typedef void (*VLExtensionInterfaceStringOperatorPlusEqCstr)(VLExtensionStringPtr p_self, const char *p_b);
typedef void (*VLExtensionInterfaceStringOperatorPlusEqWcstr)(VLExtensionStringPtr p_self, const wchar_t *p_b);
typedef void (*VLExtensionInterfaceStringOperatorPlusEqC32str)(VLExtensionStringPtr p_self, const char32_t *p_b);
typedef VLExtensionInt (*VLExtensionInterfaceStringResize)(VLExtensionStringPtr p_self, VLExtensionInt p_resize);
typedef void (*VLExtensionInterfaceStringNameNewWithLatin1Chars)(VLExtensionUninitializedStringNamePtr r_dest, const char *p_contents, VLExtensionBool p_is_static);

typedef VLExtensionInt (*VLExtensionInterfaceXmlParserOpenBuffer)(VLExtensionObjectPtr p_instance, const uint8_t *p_buffer, size_t p_size);
typedef VLExtensionBool (*VLExtensionInterfaceFileAccessStoreBuffer)(VLExtensionObjectPtr p_instance, const uint8_t *p_src, uint64_t p_length);
typedef uint64_t (*VLExtensionInterfaceFileAccessGetBuffer)(VLExtensionConstObjectPtr p_instance, uint8_t *p_dst, uint64_t p_length);

typedef int64_t (*VLExtensionInterfaceWorkerThreadPoolAddNativeGroupTask)(VLExtensionObjectPtr p_instance, VLExtensionWorkerThreadPoolGroupTask p_func, void *p_userdata, int p_elements, int p_tasks, VLExtensionBool p_high_priority, VLExtensionConstStringPtr p_description);
typedef int64_t (*VLExtensionInterfaceWorkerThreadPoolAddNativeTask)(VLExtensionObjectPtr p_instance, VLExtensionWorkerThreadPoolTask p_func, void *p_userdata, VLExtensionBool p_high_priority, VLExtensionConstStringPtr p_description);

typedef uint8_t *(*VLExtensionInterfacePackedByteArrayOperatorIndex)(VLExtensionTypePtr p_self, VLExtensionInt p_index);
typedef const uint8_t *(*VLExtensionInterfacePackedByteArrayOperatorIndexConst)(VLExtensionConstTypePtr p_self, VLExtensionInt p_index);
typedef VLExtensionTypePtr (*VLExtensionInterfacePackedColorArrayOperatorIndex)(VLExtensionTypePtr p_self, VLExtensionInt p_index);
typedef VLExtensionConstTypePtr (*VLExtensionInterfacePackedColorArrayOperatorIndexConst)(VLExtensionConstTypePtr p_self, VLExtensionInt p_index);
typedef float *(*VLExtensionInterfacePackedFloat32ArrayOperatorIndex)(VLExtensionTypePtr p_self, VLExtensionInt p_index);
typedef const float *(*VLExtensionInterfacePackedFloat32ArrayOperatorIndexConst)(VLExtensionConstTypePtr p_self, VLExtensionInt p_index);
typedef double *(*VLExtensionInterfacePackedFloat64ArrayOperatorIndex)(VLExtensionTypePtr p_self, VLExtensionInt p_index);
typedef const double *(*VLExtensionInterfacePackedFloat64ArrayOperatorIndexConst)(VLExtensionConstTypePtr p_self, VLExtensionInt p_index);
typedef int32_t *(*VLExtensionInterfacePackedInt32ArrayOperatorIndex)(VLExtensionTypePtr p_self, VLExtensionInt p_index);
typedef const int32_t *(*VLExtensionInterfacePackedInt32ArrayOperatorIndexConst)(VLExtensionConstTypePtr p_self, VLExtensionInt p_index);
typedef int64_t *(*VLExtensionInterfacePackedInt64ArrayOperatorIndex)(VLExtensionTypePtr p_self, VLExtensionInt p_index);
typedef const int64_t *(*VLExtensionInterfacePackedInt64ArrayOperatorIndexConst)(VLExtensionConstTypePtr p_self, VLExtensionInt p_index);
typedef VLExtensionStringPtr (*VLExtensionInterfacePackedStringArrayOperatorIndex)(VLExtensionTypePtr p_self, VLExtensionInt p_index);
typedef VLExtensionConstStringPtr (*VLExtensionInterfacePackedStringArrayOperatorIndexConst)(VLExtensionConstTypePtr p_self, VLExtensionInt p_index);
typedef VLExtensionTypePtr (*VLExtensionInterfacePackedVector2ArrayOperatorIndex)(VLExtensionTypePtr p_self, VLExtensionInt p_index);
typedef VLExtensionConstTypePtr (*VLExtensionInterfacePackedVector2ArrayOperatorIndexConst)(VLExtensionConstTypePtr p_self, VLExtensionInt p_index);
typedef VLExtensionTypePtr (*VLExtensionInterfacePackedVector3ArrayOperatorIndex)(VLExtensionTypePtr p_self, VLExtensionInt p_index);
typedef VLExtensionConstTypePtr (*VLExtensionInterfacePackedVector3ArrayOperatorIndexConst)(VLExtensionConstTypePtr p_self, VLExtensionInt p_index);
typedef VLExtensionTypePtr (*VLExtensionInterfacePackedVector4ArrayOperatorIndex)(VLExtensionTypePtr p_self, VLExtensionInt p_index);
typedef VLExtensionConstTypePtr (*VLExtensionInterfacePackedVector4ArrayOperatorIndexConst)(VLExtensionConstTypePtr p_self, VLExtensionInt p_index);

typedef VLExtensionVariantPtr (*VLExtensionInterfaceArrayOperatorIndex)(VLExtensionTypePtr p_self, VLExtensionInt p_index);
typedef VLExtensionConstVariantPtr (*VLExtensionInterfaceArrayOperatorIndexConst)(VLExtensionConstTypePtr p_self, VLExtensionInt p_index);
typedef void (*VLExtensionInterfaceArraySetTyped)(VLExtensionTypePtr p_self, VLExtensionVariantType p_type, VLExtensionConstStringNamePtr p_class_name, VLExtensionConstVariantPtr p_script);
typedef VLExtensionVariantPtr (*VLExtensionInterfaceDictionaryOperatorIndex)(VLExtensionTypePtr p_self, VLExtensionConstVariantPtr p_key);
typedef VLExtensionConstVariantPtr (*VLExtensionInterfaceDictionaryOperatorIndexConst)(VLExtensionConstTypePtr p_self, VLExtensionConstVariantPtr p_key);
typedef void (*VLExtensionInterfaceDictionarySetTyped)(VLExtensionTypePtr p_self, VLExtensionVariantType p_key_type, VLExtensionConstStringNamePtr p_key_class_name, VLExtensionConstVariantPtr p_key_script, VLExtensionVariantType p_value_type, VLExtensionConstStringNamePtr p_value_class_name, VLExtensionConstVariantPtr p_value_script);

typedef void (*VLExtensionInterfaceObjectMethodBindCall)(VLExtensionMethodBindPtr p_method_bind, VLExtensionObjectPtr p_instance, const VLExtensionConstVariantPtr *p_args, VLExtensionInt p_arg_count, VLExtensionUninitializedVariantPtr r_ret, VLExtensionCallError *r_error);
typedef void (*VLExtensionInterfaceObjectMethodBindPtrcall)(VLExtensionMethodBindPtr p_method_bind, VLExtensionObjectPtr p_instance, const VLExtensionConstTypePtr *p_args, VLExtensionTypePtr r_ret);
typedef void (*VLExtensionInterfaceObjectDestroy)(VLExtensionObjectPtr p_o);
typedef VLExtensionObjectPtr (*VLExtensionInterfaceGlobalGetSingleton)(VLExtensionConstStringNamePtr p_name);
typedef void *(*VLExtensionInterfaceObjectGetInstanceBinding)(VLExtensionObjectPtr p_o, void *p_token, const VLExtensionInstanceBindingCallbacks *p_callbacks);
typedef void (*VLExtensionInterfaceObjectSetInstanceBinding)(VLExtensionObjectPtr p_o, void *p_token, void *p_binding, const VLExtensionInstanceBindingCallbacks *p_callbacks);
typedef void (*VLExtensionInterfaceObjectFreeInstanceBinding)(VLExtensionObjectPtr p_o, void *p_token);
typedef void (*VLExtensionInterfaceObjectSetInstance)(VLExtensionObjectPtr p_o, VLExtensionConstStringNamePtr p_classname, VLExtensionClassInstancePtr p_instance);
typedef VLExtensionBool (*VLExtensionInterfaceObjectGetClassName)(VLExtensionConstObjectPtr p_object, VLExtensionClassLibraryPtr p_library, VLExtensionUninitializedStringNamePtr r_class_name);
typedef VLExtensionObjectPtr (*VLExtensionInterfaceObjectCastTo)(VLExtensionConstObjectPtr p_object, void *p_class_tag);
typedef VLExtensionObjectPtr (*VLExtensionInterfaceObjectGetInstanceFromId)(VLObjectInstanceID p_instance_id);
typedef VLObjectInstanceID (*VLExtensionInterfaceObjectGetInstanceId)(VLExtensionConstObjectPtr p_object);
typedef VLExtensionBool (*VLExtensionInterfaceObjectHasScriptMethod)(VLExtensionConstObjectPtr p_object, VLExtensionConstStringNamePtr p_method);
typedef void (*VLExtensionInterfaceObjectCallScriptMethod)(VLExtensionObjectPtr p_object, VLExtensionConstStringNamePtr p_method, const VLExtensionConstVariantPtr *p_args, VLExtensionInt p_argument_count, VLExtensionUninitializedVariantPtr r_return, VLExtensionCallError *r_error);

typedef void (*VLExtensionInterfaceCallableCustomCreate2)(VLExtensionUninitializedTypePtr r_callable, VLExtensionCallableCustomInfo2 *p_callable_custom_info);
typedef void *(*VLExtensionInterfaceCallableCustomGetUserData)(VLExtensionConstTypePtr p_callable, void *p_token);

typedef VLExtensionObjectPtr (*VLExtensionInterfaceRefGetObject)(VLExtensionConstRefPtr p_ref);
typedef void (*VLExtensionInterfaceRefSetObject)(VLExtensionRefPtr p_ref, VLExtensionObjectPtr p_object);

typedef VLExtensionScriptInstancePtr (*VLExtensionInterfaceScriptInstanceCreate3)(const VLExtensionScriptInstanceInfo3 *p_info, VLExtensionScriptInstanceDataPtr p_instance_data);
typedef VLExtensionScriptInstancePtr (*VLExtensionInterfacePlaceHolderScriptInstanceCreate)(VLExtensionObjectPtr p_language, VLExtensionObjectPtr p_script, VLExtensionObjectPtr p_owner);
typedef void (*VLExtensionInterfacePlaceHolderScriptInstanceUpdate)(VLExtensionScriptInstancePtr p_placeholder, VLExtensionConstTypePtr p_properties, VLExtensionConstTypePtr p_values);
typedef VLExtensionScriptInstanceDataPtr (*VLExtensionInterfaceObjectGetScriptInstance)(VLExtensionConstObjectPtr p_object, VLExtensionObjectPtr p_language);
typedef void (*VLExtensionInterfaceObjectSetScriptInstance)(VLExtensionObjectPtr p_object, VLExtensionScriptInstancePtr p_script_instance);

typedef VLExtensionObjectPtr (*VLExtensionInterfaceClassdbConstructObject2)(VLExtensionConstStringNamePtr p_classname);
typedef VLExtensionMethodBindPtr (*VLExtensionInterfaceClassdbGetMethodBind)(VLExtensionConstStringNamePtr p_classname, VLExtensionConstStringNamePtr p_methodname, VLExtensionInt p_hash);
typedef void *(*VLExtensionInterfaceClassdbGetClassTag)(VLExtensionConstStringNamePtr p_classname);
typedef void (*VLExtensionInterfaceClassdbRegisterExtensionClass5)(VLExtensionClassLibraryPtr p_library, VLExtensionConstStringNamePtr p_class_name, VLExtensionConstStringNamePtr p_parent_class_name, const VLExtensionClassCreationInfo4 *p_extension_funcs);
typedef void (*VLExtensionInterfaceClassdbRegisterExtensionClassMethod)(VLExtensionClassLibraryPtr p_library, VLExtensionConstStringNamePtr p_class_name, const VLExtensionClassMethodInfo *p_method_info);
typedef void (*VLExtensionInterfaceClassdbRegisterExtensionClassVirtualMethod)(VLExtensionClassLibraryPtr p_library, VLExtensionConstStringNamePtr p_class_name, const VLExtensionClassVirtualMethodInfo *p_method_info);
typedef void (*VLExtensionInterfaceClassdbRegisterExtensionClassIntegerConstant)(VLExtensionClassLibraryPtr p_library, VLExtensionConstStringNamePtr p_class_name, VLExtensionConstStringNamePtr p_enum_name, VLExtensionConstStringNamePtr p_constant_name, VLExtensionInt p_constant_value, VLExtensionBool p_is_bitfield);
typedef void (*VLExtensionInterfaceClassdbRegisterExtensionClassProperty)(VLExtensionClassLibraryPtr p_library, VLExtensionConstStringNamePtr p_class_name, const VLExtensionPropertyInfo *p_info, VLExtensionConstStringNamePtr p_setter, VLExtensionConstStringNamePtr p_getter);
typedef void (*VLExtensionInterfaceClassdbRegisterExtensionClassPropertyIndexed)(VLExtensionClassLibraryPtr p_library, VLExtensionConstStringNamePtr p_class_name, const VLExtensionPropertyInfo *p_info, VLExtensionConstStringNamePtr p_setter, VLExtensionConstStringNamePtr p_getter, VLExtensionInt p_index);
typedef void (*VLExtensionInterfaceClassdbRegisterExtensionClassPropertyGroup)(VLExtensionClassLibraryPtr p_library, VLExtensionConstStringNamePtr p_class_name, VLExtensionConstStringPtr p_group_name, VLExtensionConstStringPtr p_prefix);
typedef void (*VLExtensionInterfaceClassdbRegisterExtensionClassPropertySubgroup)(VLExtensionClassLibraryPtr p_library, VLExtensionConstStringNamePtr p_class_name, VLExtensionConstStringPtr p_subgroup_name, VLExtensionConstStringPtr p_prefix);
typedef void (*VLExtensionInterfaceClassdbRegisterExtensionClassSignal)(VLExtensionClassLibraryPtr p_library, VLExtensionConstStringNamePtr p_class_name, VLExtensionConstStringNamePtr p_signal_name, const VLExtensionPropertyInfo *p_argument_info, VLExtensionInt p_argument_count);
typedef void (*VLExtensionInterfaceClassdbUnregisterExtensionClass)(VLExtensionClassLibraryPtr p_library, VLExtensionConstStringNamePtr p_class_name);

typedef void (*VLExtensionInterfaceGetLibraryPath)(VLExtensionClassLibraryPtr p_library, VLExtensionUninitializedStringPtr r_path);

typedef void (*VLExtensionInterfaceEditorAddPlugin)(VLExtensionConstStringNamePtr p_class_name);
typedef void (*VLExtensionInterfaceEditorRemovePlugin)(VLExtensionConstStringNamePtr p_class_name);
typedef void (*VLExtensionInterfaceEditorRegisterGetClassesUsedCallback)(VLExtensionClassLibraryPtr p_library, VLExtensionEditorGetClassesUsedCallback p_callback);
typedef void (*VLExtensionInterfaceEditorHelpLoadXmlFromUtf8Chars)(const char *p_data);
typedef void (*VLExtensionInterfaceEditorHelpLoadXmlFromUtf8CharsAndLen)(const char *p_data, VLExtensionInt p_size);

typedef uint8_t *(*VLExtensionInterfaceImagePtrw)(VLExtensionObjectPtr p_instance);
typedef const uint8_t *(*VLExtensionInterfaceImagePtr)(VLExtensionObjectPtr p_instance);

typedef void (*VLExtensionInterfaceRegisterMainLoopCallbacks)(VLExtensionClassLibraryPtr p_library, const VLExtensionMainLoopCallbacks *p_callbacks);

#ifdef __cplusplus
}
#endif

// The interface functions the library loads, in the order start-up looks
// them up: X(name, function type). The first two are looked up on their own
// before the version check; the rest follow in this order.
#define VLEXTENSION_INTERFACE_FIRST_FUNCTIONS(X) \
	X(print_error, VLExtensionInterfacePrintError) \
	X(get_velmor_version2, VLExtensionInterfaceGetVelmorVersion2)

#define VLEXTENSION_INTERFACE_REMAINING_FUNCTIONS(X) \
	X(mem_alloc, VLExtensionInterfaceMemAlloc) \
	X(mem_realloc, VLExtensionInterfaceMemRealloc) \
	X(mem_free, VLExtensionInterfaceMemFree) \
	X(print_error_with_message, VLExtensionInterfacePrintErrorWithMessage) \
	X(print_warning, VLExtensionInterfacePrintWarning) \
	X(print_warning_with_message, VLExtensionInterfacePrintWarningWithMessage) \
	X(print_script_error, VLExtensionInterfacePrintScriptError) \
	X(print_script_error_with_message, VLExtensionInterfacePrintScriptErrorWithMessage) \
	X(get_native_struct_size, VLExtensionInterfaceGetNativeStructSize) \
	X(variant_new_copy, VLExtensionInterfaceVariantNewCopy) \
	X(variant_new_nil, VLExtensionInterfaceVariantNewNil) \
	X(variant_destroy, VLExtensionInterfaceVariantDestroy) \
	X(variant_call, VLExtensionInterfaceVariantCall) \
	X(variant_call_static, VLExtensionInterfaceVariantCallStatic) \
	X(variant_evaluate, VLExtensionInterfaceVariantEvaluate) \
	X(variant_set, VLExtensionInterfaceVariantSet) \
	X(variant_set_named, VLExtensionInterfaceVariantSetNamed) \
	X(variant_set_keyed, VLExtensionInterfaceVariantSetKeyed) \
	X(variant_set_indexed, VLExtensionInterfaceVariantSetIndexed) \
	X(variant_get, VLExtensionInterfaceVariantGet) \
	X(variant_get_named, VLExtensionInterfaceVariantGetNamed) \
	X(variant_get_keyed, VLExtensionInterfaceVariantGetKeyed) \
	X(variant_get_indexed, VLExtensionInterfaceVariantGetIndexed) \
	X(variant_iter_init, VLExtensionInterfaceVariantIterInit) \
	X(variant_iter_next, VLExtensionInterfaceVariantIterNext) \
	X(variant_iter_get, VLExtensionInterfaceVariantIterGet) \
	X(variant_hash, VLExtensionInterfaceVariantHash) \
	X(variant_recursive_hash, VLExtensionInterfaceVariantRecursiveHash) \
	X(variant_hash_compare, VLExtensionInterfaceVariantHashCompare) \
	X(variant_booleanize, VLExtensionInterfaceVariantBooleanize) \
	X(variant_duplicate, VLExtensionInterfaceVariantDuplicate) \
	X(variant_stringify, VLExtensionInterfaceVariantStringify) \
	X(variant_get_type, VLExtensionInterfaceVariantGetType) \
	X(variant_has_method, VLExtensionInterfaceVariantHasMethod) \
	X(variant_has_member, VLExtensionInterfaceVariantHasMember) \
	X(variant_has_key, VLExtensionInterfaceVariantHasKey) \
	X(variant_get_object_instance_id, VLExtensionInterfaceVariantGetObjectInstanceId) \
	X(variant_get_type_name, VLExtensionInterfaceVariantGetTypeName) \
	X(variant_can_convert, VLExtensionInterfaceVariantCanConvert) \
	X(variant_can_convert_strict, VLExtensionInterfaceVariantCanConvertStrict) \
	X(get_variant_from_type_constructor, VLExtensionInterfaceGetVariantFromTypeConstructor) \
	X(get_variant_to_type_constructor, VLExtensionInterfaceGetVariantToTypeConstructor) \
	X(variant_get_ptr_internal_getter, VLExtensionInterfaceVariantGetPtrInternalGetter) \
	X(variant_get_ptr_operator_evaluator, VLExtensionInterfaceVariantGetPtrOperatorEvaluator) \
	X(variant_get_ptr_builtin_method, VLExtensionInterfaceVariantGetPtrBuiltinMethod) \
	X(variant_get_ptr_constructor, VLExtensionInterfaceVariantGetPtrConstructor) \
	X(variant_get_ptr_destructor, VLExtensionInterfaceVariantGetPtrDestructor) \
	X(variant_construct, VLExtensionInterfaceVariantConstruct) \
	X(variant_get_ptr_setter, VLExtensionInterfaceVariantGetPtrSetter) \
	X(variant_get_ptr_getter, VLExtensionInterfaceVariantGetPtrGetter) \
	X(variant_get_ptr_indexed_setter, VLExtensionInterfaceVariantGetPtrIndexedSetter) \
	X(variant_get_ptr_indexed_getter, VLExtensionInterfaceVariantGetPtrIndexedGetter) \
	X(variant_get_ptr_keyed_setter, VLExtensionInterfaceVariantGetPtrKeyedSetter) \
	X(variant_get_ptr_keyed_getter, VLExtensionInterfaceVariantGetPtrKeyedGetter) \
	X(variant_get_ptr_keyed_checker, VLExtensionInterfaceVariantGetPtrKeyedChecker) \
	X(variant_get_constant_value, VLExtensionInterfaceVariantGetConstantValue) \
	X(variant_get_ptr_utility_function, VLExtensionInterfaceVariantGetPtrUtilityFunction) \
	X(string_new_with_latin1_chars, VLExtensionInterfaceStringNewWithLatin1Chars) \
	X(string_new_with_utf8_chars, VLExtensionInterfaceStringNewWithUtf8Chars) \
	X(string_new_with_utf16_chars, VLExtensionInterfaceStringNewWithUtf16Chars) \
	X(string_new_with_utf32_chars, VLExtensionInterfaceStringNewWithUtf32Chars) \
	X(string_new_with_wide_chars, VLExtensionInterfaceStringNewWithWideChars) \
	X(string_new_with_latin1_chars_and_len, VLExtensionInterfaceStringNewWithLatin1CharsAndLen) \
	X(string_new_with_utf8_chars_and_len, VLExtensionInterfaceStringNewWithUtf8CharsAndLen) \
	X(string_new_with_utf8_chars_and_len2, VLExtensionInterfaceStringNewWithUtf8CharsAndLen2) \
	X(string_new_with_utf16_chars_and_len, VLExtensionInterfaceStringNewWithUtf16CharsAndLen) \
	X(string_new_with_utf16_chars_and_len2, VLExtensionInterfaceStringNewWithUtf16CharsAndLen2) \
	X(string_new_with_utf32_chars_and_len, VLExtensionInterfaceStringNewWithUtf32CharsAndLen) \
	X(string_new_with_wide_chars_and_len, VLExtensionInterfaceStringNewWithWideCharsAndLen) \
	X(string_to_latin1_chars, VLExtensionInterfaceStringToLatin1Chars) \
	X(string_to_utf8_chars, VLExtensionInterfaceStringToUtf8Chars) \
	X(string_to_utf16_chars, VLExtensionInterfaceStringToUtf16Chars) \
	X(string_to_utf32_chars, VLExtensionInterfaceStringToUtf32Chars) \
	X(string_to_wide_chars, VLExtensionInterfaceStringToWideChars) \
	X(string_operator_index, VLExtensionInterfaceStringOperatorIndex) \
	X(string_operator_index_const, VLExtensionInterfaceStringOperatorIndexConst) \
	X(string_operator_plus_eq_string, VLExtensionInterfaceStringOperatorPlusEqString) \
	X(string_operator_plus_eq_char, VLExtensionInterfaceStringOperatorPlusEqChar) \
	X(string_operator_plus_eq_cstr, VLExtensionInterfaceStringOperatorPlusEqCstr) \
	X(string_operator_plus_eq_wcstr, VLExtensionInterfaceStringOperatorPlusEqWcstr) \
	X(string_operator_plus_eq_c32str, VLExtensionInterfaceStringOperatorPlusEqC32str) \
	X(string_resize, VLExtensionInterfaceStringResize) \
	X(string_name_new_with_latin1_chars, VLExtensionInterfaceStringNameNewWithLatin1Chars) \
	X(xml_parser_open_buffer, VLExtensionInterfaceXmlParserOpenBuffer) \
	X(file_access_store_buffer, VLExtensionInterfaceFileAccessStoreBuffer) \
	X(file_access_get_buffer, VLExtensionInterfaceFileAccessGetBuffer) \
	X(worker_thread_pool_add_native_group_task, VLExtensionInterfaceWorkerThreadPoolAddNativeGroupTask) \
	X(worker_thread_pool_add_native_task, VLExtensionInterfaceWorkerThreadPoolAddNativeTask) \
	X(packed_byte_array_operator_index, VLExtensionInterfacePackedByteArrayOperatorIndex) \
	X(packed_byte_array_operator_index_const, VLExtensionInterfacePackedByteArrayOperatorIndexConst) \
	X(packed_color_array_operator_index, VLExtensionInterfacePackedColorArrayOperatorIndex) \
	X(packed_color_array_operator_index_const, VLExtensionInterfacePackedColorArrayOperatorIndexConst) \
	X(packed_float32_array_operator_index, VLExtensionInterfacePackedFloat32ArrayOperatorIndex) \
	X(packed_float32_array_operator_index_const, VLExtensionInterfacePackedFloat32ArrayOperatorIndexConst) \
	X(packed_float64_array_operator_index, VLExtensionInterfacePackedFloat64ArrayOperatorIndex) \
	X(packed_float64_array_operator_index_const, VLExtensionInterfacePackedFloat64ArrayOperatorIndexConst) \
	X(packed_int32_array_operator_index, VLExtensionInterfacePackedInt32ArrayOperatorIndex) \
	X(packed_int32_array_operator_index_const, VLExtensionInterfacePackedInt32ArrayOperatorIndexConst) \
	X(packed_int64_array_operator_index, VLExtensionInterfacePackedInt64ArrayOperatorIndex) \
	X(packed_int64_array_operator_index_const, VLExtensionInterfacePackedInt64ArrayOperatorIndexConst) \
	X(packed_string_array_operator_index, VLExtensionInterfacePackedStringArrayOperatorIndex) \
	X(packed_string_array_operator_index_const, VLExtensionInterfacePackedStringArrayOperatorIndexConst) \
	X(packed_vector2_array_operator_index, VLExtensionInterfacePackedVector2ArrayOperatorIndex) \
	X(packed_vector2_array_operator_index_const, VLExtensionInterfacePackedVector2ArrayOperatorIndexConst) \
	X(packed_vector3_array_operator_index, VLExtensionInterfacePackedVector3ArrayOperatorIndex) \
	X(packed_vector3_array_operator_index_const, VLExtensionInterfacePackedVector3ArrayOperatorIndexConst) \
	X(packed_vector4_array_operator_index, VLExtensionInterfacePackedVector4ArrayOperatorIndex) \
	X(packed_vector4_array_operator_index_const, VLExtensionInterfacePackedVector4ArrayOperatorIndexConst) \
	X(array_operator_index, VLExtensionInterfaceArrayOperatorIndex) \
	X(array_operator_index_const, VLExtensionInterfaceArrayOperatorIndexConst) \
	X(array_set_typed, VLExtensionInterfaceArraySetTyped) \
	X(dictionary_operator_index, VLExtensionInterfaceDictionaryOperatorIndex) \
	X(dictionary_operator_index_const, VLExtensionInterfaceDictionaryOperatorIndexConst) \
	X(dictionary_set_typed, VLExtensionInterfaceDictionarySetTyped) \
	X(object_method_bind_call, VLExtensionInterfaceObjectMethodBindCall) \
	X(object_method_bind_ptrcall, VLExtensionInterfaceObjectMethodBindPtrcall) \
	X(object_destroy, VLExtensionInterfaceObjectDestroy) \
	X(global_get_singleton, VLExtensionInterfaceGlobalGetSingleton) \
	X(object_get_instance_binding, VLExtensionInterfaceObjectGetInstanceBinding) \
	X(object_set_instance_binding, VLExtensionInterfaceObjectSetInstanceBinding) \
	X(object_free_instance_binding, VLExtensionInterfaceObjectFreeInstanceBinding) \
	X(object_set_instance, VLExtensionInterfaceObjectSetInstance) \
	X(object_get_class_name, VLExtensionInterfaceObjectGetClassName) \
	X(object_cast_to, VLExtensionInterfaceObjectCastTo) \
	X(object_get_instance_from_id, VLExtensionInterfaceObjectGetInstanceFromId) \
	X(object_get_instance_id, VLExtensionInterfaceObjectGetInstanceId) \
	X(object_has_script_method, VLExtensionInterfaceObjectHasScriptMethod) \
	X(object_call_script_method, VLExtensionInterfaceObjectCallScriptMethod) \
	X(callable_custom_create2, VLExtensionInterfaceCallableCustomCreate2) \
	X(callable_custom_get_userdata, VLExtensionInterfaceCallableCustomGetUserData) \
	X(ref_get_object, VLExtensionInterfaceRefGetObject) \
	X(ref_set_object, VLExtensionInterfaceRefSetObject) \
	X(script_instance_create3, VLExtensionInterfaceScriptInstanceCreate3) \
	X(placeholder_script_instance_create, VLExtensionInterfacePlaceHolderScriptInstanceCreate) \
	X(placeholder_script_instance_update, VLExtensionInterfacePlaceHolderScriptInstanceUpdate) \
	X(object_get_script_instance, VLExtensionInterfaceObjectGetScriptInstance) \
	X(object_set_script_instance, VLExtensionInterfaceObjectSetScriptInstance) \
	X(classdb_construct_object2, VLExtensionInterfaceClassdbConstructObject2) \
	X(classdb_get_method_bind, VLExtensionInterfaceClassdbGetMethodBind) \
	X(classdb_get_class_tag, VLExtensionInterfaceClassdbGetClassTag) \
	X(classdb_register_extension_class5, VLExtensionInterfaceClassdbRegisterExtensionClass5) \
	X(classdb_register_extension_class_method, VLExtensionInterfaceClassdbRegisterExtensionClassMethod) \
	X(classdb_register_extension_class_virtual_method, VLExtensionInterfaceClassdbRegisterExtensionClassVirtualMethod) \
	X(classdb_register_extension_class_integer_constant, VLExtensionInterfaceClassdbRegisterExtensionClassIntegerConstant) \
	X(classdb_register_extension_class_property, VLExtensionInterfaceClassdbRegisterExtensionClassProperty) \
	X(classdb_register_extension_class_property_indexed, VLExtensionInterfaceClassdbRegisterExtensionClassPropertyIndexed) \
	X(classdb_register_extension_class_property_group, VLExtensionInterfaceClassdbRegisterExtensionClassPropertyGroup) \
	X(classdb_register_extension_class_property_subgroup, VLExtensionInterfaceClassdbRegisterExtensionClassPropertySubgroup) \
	X(classdb_register_extension_class_signal, VLExtensionInterfaceClassdbRegisterExtensionClassSignal) \
	X(classdb_unregister_extension_class, VLExtensionInterfaceClassdbUnregisterExtensionClass) \
	X(get_library_path, VLExtensionInterfaceGetLibraryPath) \
	X(editor_add_plugin, VLExtensionInterfaceEditorAddPlugin) \
	X(editor_remove_plugin, VLExtensionInterfaceEditorRemovePlugin) \
	X(editor_register_get_classes_used_callback, VLExtensionInterfaceEditorRegisterGetClassesUsedCallback) \
	X(editor_help_load_xml_from_utf8_chars, VLExtensionInterfaceEditorHelpLoadXmlFromUtf8Chars) \
	X(editor_help_load_xml_from_utf8_chars_and_len, VLExtensionInterfaceEditorHelpLoadXmlFromUtf8CharsAndLen) \
	X(image_ptrw, VLExtensionInterfaceImagePtrw) \
	X(image_ptr, VLExtensionInterfaceImagePtr) \
	X(register_main_loop_callbacks, VLExtensionInterfaceRegisterMainLoopCallbacks)

#define VLEXTENSION_INTERFACE_FUNCTIONS(X) \
	VLEXTENSION_INTERFACE_FIRST_FUNCTIONS(X) \
	VLEXTENSION_INTERFACE_REMAINING_FUNCTIONS(X)

#ifdef __cplusplus
static_assert(sizeof(VLExtensionInitialization) == 32, "initialization record layout");
static_assert(sizeof(VLExtensionVersionRecord2) == 56, "version record layout");
static_assert(sizeof(VLExtensionCallError) == 12, "call error record layout");
static_assert(sizeof(VLExtensionPropertyInfo) == 48, "property record layout");
static_assert(sizeof(VLExtensionClassMethodInfo) == 88, "method record layout");
static_assert(sizeof(VLExtensionClassCreationInfo4) == 160, "class creation record layout");
static_assert(sizeof(VLExtensionClassVirtualMethodInfo) == 88, "virtual method record layout");
static_assert(sizeof(VLExtensionInstanceBindingCallbacks) == 24, "binding callbacks layout");
static_assert(sizeof(VLExtensionMainLoopCallbacks) == 24, "main loop callbacks layout");
#endif
