#include "core/variant/method_call_binding.h"

#include "../object/object_test_utils.h"
#include "core/object/ref_counted.h"
#include "variant_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

class CallImage : public RefCounted {
	VLCLASS(CallImage, RefCounted);
};

class CallTexture : public RefCounted {
	VLCLASS(CallTexture, RefCounted);
};

// A plain native class: the routines need no object model of their own.
struct Recorder {
	std::vector<Variant> received;
	int runs = 0;
	int image_refs_seen = -1;

	void three(int p_a, int p_b, int p_c) {
		runs++;
		received = { p_a, p_b, p_c };
	}
	void four(int p_a, int p_b, int p_c, int p_d) {
		runs++;
		received = { p_a, p_b, p_c, p_d };
	}
	void text_and_callable(const String &p_text, const Callable &p_callable) {
		runs++;
		received = { p_text, p_callable.is_null() };
	}
	void image(const Ref<CallImage> &p_image) {
		runs++;
		image_refs_seen = p_image.is_valid() ? p_image->get_reference_count() : -1;
	}
	int sum(int p_a, int p_b) const {
		return p_a + p_b;
	}
};

int static_runs = 0;

Error make_dir(const String &p_path, bool p_recursive) {
	static_runs++;
	return p_path.is_empty() || !p_recursive ? ERR_INVALID_PARAMETER : OK;
}

Color from_hsv(float p_h, float p_s, float p_v, float p_alpha) {
	static_runs++;
	return Color(p_h, p_s, p_v, p_alpha);
}

void record_static(int p_value) {
	static_runs = p_value;
}

class MethodCallBinding : public testing::Test {
protected:
	void SetUp() override {
		object_test_setup();
		static_runs = 0;
	}

	static std::vector<const Variant *> pointers(const std::vector<Variant> &p_values) {
		std::vector<const Variant *> out;
		for (const Variant &value : p_values) {
			out.push_back(&value);
		}
		return out;
	}
};

TEST_F(MethodCallBinding, DefaultsFillTheMissingTrailingParameters) {
	struct Case {
		const char *what;
		bool four;
		Vector<Variant> defaults;
		std::vector<Variant> args;
		std::vector<Variant> received; // empty: refused
	};
	const Case cases[] = {
		{ "N 3, D 1, two arguments", false, { 30 }, { 1, 2 }, { 1, 2, 30 } },
		{ "N 4, D 2, three arguments", true, { 30, 40 }, { 1, 2, 3 }, { 1, 2, 3, 40 } },
		{ "N 4, D 4, no argument", true, { 10, 20, 30, 40 }, {}, { 10, 20, 30, 40 } },
		{ "N 3, five arguments", false, {}, { 1, 2, 3, 4, 5 }, { 1, 2, 3 } },
		{ "N 3, D 1, one argument", false, { 30 }, { 1 }, {} },
		{ "N 4, D 2, no argument", true, { 30, 40 }, {}, {} },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		Recorder recorder;
		std::vector<const Variant *> args = pointers(c.args);
		Callable::CallError error;
		error.argument = 5;
		error.expected = 9;
		if (c.four) {
			unpack_variant_call(&recorder, &Recorder::four, args.data(), int(args.size()), error, c.defaults);
		} else {
			unpack_variant_call(&recorder, &Recorder::three, args.data(), int(args.size()), error, c.defaults);
		}
		if (c.received.empty()) {
			EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
			EXPECT_EQ(error.expected, c.four ? 4 : 3);
			EXPECT_EQ(recorder.runs, 0);
		} else {
			EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
			EXPECT_EQ(error.expected, 9) << "left as the caller set it";
			EXPECT_THAT(recorder.received, ElementsAreArray(c.received));
		}
		EXPECT_EQ(error.argument, 5);
	}
}

TEST_F(MethodCallBinding, ValuesOfOtherTypesConvert) {
	Recorder recorder;
	Callable::CallError error;
	const std::vector<Variant> values = { 42, "not a callable" };
	std::vector<const Variant *> args = pointers(values);
	unpack_variant_call(&recorder, &Recorder::text_and_callable, args.data(), 2, error, {});
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_THAT(recorder.received, ElementsAre("42", true));
}

TEST_F(MethodCallBinding, ReferenceParametersHoldTheirObjectForTheCall) {
	Recorder recorder;
	Callable::CallError error;
	Ref<CallImage> image;
	image.instantiate();
	const Variant live(image);
	const Variant *args[] = { &live };
	unpack_variant_call(&recorder, &Recorder::image, args, 1, error, {});
	EXPECT_EQ(recorder.image_refs_seen, 3) << "the handle, the value and the parameter";
	EXPECT_EQ(image->get_reference_count(), 2);

	Ref<CallTexture> texture;
	texture.instantiate();
	const Variant unrelated(texture);
	const Variant *other_args[] = { &unrelated };
	unpack_variant_call(&recorder, &Recorder::image, other_args, 1, error, {});
	EXPECT_EQ(recorder.image_refs_seen, -1);

	// A value whose object was freed elsewhere gives a null handle.
	Object *plain = memnew(Object);
	Variant freed(plain);
	memdelete(plain);
	const Variant *freed_args[] = { &freed };
	unpack_variant_call(&recorder, &Recorder::image, freed_args, 1, error, {});
	EXPECT_EQ(recorder.image_refs_seen, -1);
	EXPECT_EQ(recorder.runs, 3);
}

TEST_F(MethodCallBinding, ResultsReplaceWhatTheResultHeld) {
	Callable::CallError error;
	const Variant path("user://saves"), recursive(true);
	const Variant *args[] = { &path, &recursive };

	Variant result("an old result");
	unpack_variant_call(&make_dir, args, 2, result, error, {});
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(result.get_type(), Variant::INT);
	EXPECT_EQ(int(result), int(OK));

	// Too few: nothing runs and the result is not touched.
	Variant untouched("kept");
	unpack_variant_call(&make_dir, args, 1, untouched, error, {});
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(error.expected, 2);
	EXPECT_EQ(untouched, Variant("kept"));
	EXPECT_EQ(static_runs, 1);

	// A built-in static method with its default list.
	const Variant h(0.25), s(0.5), v(0.75);
	const Variant *hsv[] = { &h, &s, &v };
	Variant colour;
	unpack_variant_call(&from_hsv, hsv, 3, colour, error, Vector<Variant>{ 1.0 });
	EXPECT_EQ(colour, Variant(Color(0.25, 0.5, 0.75, 1.0)));

	Recorder recorder;
	const Variant a(2), b(3);
	const Variant *sum_args[] = { &a, &b };
	Variant sum;
	unpack_variant_call(&recorder, &Recorder::sum, sum_args, 2, error, {}, sum);
	EXPECT_EQ(sum, Variant(5));

	unpack_variant_call(&record_static, sum_args, 2, error, {});
	EXPECT_EQ(static_runs, 2) << "extra arguments are ignored";
}

} // namespace
