#include "core/string/string_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

TEST(StringBuilder, NothingOrOnlyEmptyPiecesJoinToEmpty) {
	StringBuilder none;
	EXPECT_TRUE(none.as_string().is_empty());

	StringBuilder empties;
	empties.append(String());
	empties.append("");
	empties.append(String(""));
	EXPECT_TRUE(empties.as_string().is_empty());
	EXPECT_EQ(empties.as_string().size(), 0);
}

TEST(StringBuilder, JoinsPiecesInAppendOrder) {
	StringBuilder sb;
	sb.append("ab");
	sb.append(String("cd"));
	sb.append("");
	sb.append("e");
	sb.append(String(U"\u20AC\U0001F600"));
	sb.append("\xE9");
	const String joined = sb.as_string();
	EXPECT_EQ(joined, String(U"abcde\u20AC\U0001F600\u00E9"));
	EXPECT_EQ(joined.length(), 8);
	EXPECT_EQ(joined.size(), 9);
}

TEST(StringBuilder, JoiningLeavesTheBuilderUnchanged) {
	String piece = "cd";
	StringBuilder sb;
	sb.append("ab");
	sb.append(piece);
	// The builder holds its own copy of a String piece.
	piece += "x";
	EXPECT_EQ(sb.as_string(), String("abcd"));
	EXPECT_EQ(sb.as_string(), String("abcd"));
	sb.append("e");
	EXPECT_EQ(sb.as_string(), String("abcde"));
}

TEST(StringBuilder, NullByteTextIsRefused) {
	StringBuilder sb;
	sb.append("a");
	testing::internal::CaptureStderr();
	sb.append(static_cast<const char *>(nullptr));
	EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("Parameter \"p_cstring\" is null."));
	EXPECT_EQ(sb.as_string(), String("a"));
}

TEST(StringBuilder, PieceThatWouldOverflowAStringIsRefused) {
	// Shared pieces cost no memory per append, so the limit is reachable.
	String mib;
	mib.resize((1 << 20) + 1);
	for (int i = 0; i < (1 << 20); i++) {
		mib.set(i, U'x');
	}
	mib.set(1 << 20, 0);
	StringBuilder sb;
	for (int i = 0; i < 2047; i++) {
		sb.append(mib);
	}
	// 2047 MiB fit; then exactly 2^31 - 2 code points do, and not one more.
	testing::internal::CaptureStderr();
	sb.append(mib);
	const std::string err = testing::internal::GetCapturedStderr();
	EXPECT_THAT(err, testing::HasSubstr("The joined text would be too long for a String; the piece was not appended."));
	testing::internal::CaptureStderr();
	sb.append(String(mib.substr(0, (1 << 20) - 3)));
	sb.append("a");
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	testing::internal::CaptureStderr();
	sb.append("b");
	EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("too long"));
}
