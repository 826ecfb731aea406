#include "core/io/file_access_memory.h"
#include "file_test_support.h"

#include <cmath>
#include <cstring>
#include <memory>

// The typed reads and writes every file kind inherits. Each reader case runs
// on a memory file and on a disk file holding the same bytes: the two kinds
// report the end of the file differently (a memory file as soon as its last
// byte was read, a disk file only after a read past it), and the readers
// must give the same results on both.

class FileReadWriteTest : public FileTest {
	std::vector<std::unique_ptr<std::string>> _buffers;
	int _serial = 0;

protected:
	struct Source {
		const char *kind;
		Ref<FileAccess> file;
	};

	// The same bytes as a memory file and as a disk file, both at position 0.
	std::vector<Source> sources(const std::string &p_bytes) {
		_buffers.push_back(std::make_unique<std::string>(p_bytes));
		Ref<FileAccessMemory> memory;
		memory.instantiate();
		memory->open_buffer(reinterpret_cast<uint8_t *>(_buffers.back()->data()), p_bytes.size());

		const std::string name = "src" + std::to_string(_serial++) + ".bin";
		write_bytes(name.c_str(), p_bytes);
		Ref<FileAccess> disk = FileAccess::open(path(name.c_str()), FileAccess::READ);
		EXPECT_TRUE(disk.is_valid());
		return { { "memory", memory }, { "disk", disk } };
	}

	// A disk file to write into; written() gives its bytes.
	Ref<FileAccess> sink() { return FileAccess::open(path("sink.bin"), FileAccess::WRITE_READ); }
	std::string written(const Ref<FileAccess> &p_file) {
		p_file->flush();
		return read_bytes("sink.bin");
	}
};

TEST_F(FileReadWriteTest, FixedSizeValuesAndByteOrder) {
	Ref<FileAccess> f = sink();
	EXPECT_TRUE(f->store_16(0x1234));
	EXPECT_TRUE(f->store_32(0x01020304));
	EXPECT_TRUE(f->store_64(0x0102030405060708ULL));
	f->set_big_endian(true);
	EXPECT_TRUE(f->is_big_endian());
	EXPECT_TRUE(f->store_16(0x1234));
	EXPECT_TRUE(f->store_32(0x01020304));
	EXPECT_TRUE(f->store_64(0x0102030405060708ULL));
	EXPECT_TRUE(f->store_float(1.5f));
	EXPECT_TRUE(f->store_double(-2.25));
	EXPECT_EQ(written(f), std::string("\x34\x12"
									  "\x04\x03\x02\x01"
									  "\x08\x07\x06\x05\x04\x03\x02\x01"
									  "\x12\x34"
									  "\x01\x02\x03\x04"
									  "\x01\x02\x03\x04\x05\x06\x07\x08"
									  "\x3F\xC0\x00\x00"
									  "\xC0\x02\x00\x00\x00\x00\x00\x00",
							 2 + 4 + 8 + 2 + 4 + 8 + 4 + 8));

	f->seek(0);
	f->set_big_endian(false);
	EXPECT_EQ(f->get_16(), 0x1234);
	EXPECT_EQ(f->get_32(), 0x01020304u);
	EXPECT_EQ(f->get_64(), 0x0102030405060708ULL);
	f->set_big_endian(true);
	EXPECT_EQ(f->get_16(), 0x1234);
	EXPECT_EQ(f->get_32(), 0x01020304u);
	EXPECT_EQ(f->get_64(), 0x0102030405060708ULL);
	EXPECT_EQ(f->get_float(), 1.5f);
	EXPECT_EQ(f->get_double(), -2.25);
}

TEST_F(FileReadWriteTest, ReadsPastTheEndGiveZero) {
	for (Source &s : sources("\x01\x02\x03")) {
		EXPECT_EQ(s.file->get_16(), 0x0201) << s.kind;
		EXPECT_EQ(s.file->get_32(), 0x03u) << s.kind;
		EXPECT_TRUE(s.file->eof_reached()) << s.kind;
		EXPECT_EQ(s.file->get_64(), 0u) << s.kind;
		EXPECT_EQ(s.file->get_8(), 0) << s.kind;
		EXPECT_EQ(s.file->get_double(), 0.0) << s.kind;
		EXPECT_EQ(s.file->get_error(), ERR_FILE_EOF) << s.kind;
	}
}

TEST_F(FileReadWriteTest, HalfFloatsAreTruncatedWithoutSubnormals) {
	struct Case {
		float value;
		uint16_t half;
	};
	const Case cases[] = {
		{ 1.0f, 0x3C00 },
		{ -2.0f, 0xC000 },
		{ 0.0f, 0x0000 },
		{ -0.0f, 0x0000 },
		{ -0.00001f, 0x0000 },
		{ 0x1p-14f, 0x0400 },
		{ 65504.0f, 0x7BFF },
		// Truncated, not rounded: the next half above 65504 would be 65536.
		{ 65535.0f, 0x7BFF },
		{ 1.0009765625f, 0x3C01 },
		{ 1.00097f, 0x3C00 },
		{ 70000.0f, 0x7C00 },
		{ -70000.0f, 0xFC00 },
		{ INFINITY, 0x7C00 },
		{ -INFINITY, 0xFC00 },
		{ NAN, 0x7FFF },
		{ -NAN, 0xFFFF },
	};
	for (const Case &c : cases) {
		Ref<FileAccess> f = sink();
		EXPECT_TRUE(f->store_half(c.value));
		const std::string bytes = written(f);
		ASSERT_EQ(bytes.size(), 2u);
		EXPECT_EQ(uint16_t(uint8_t(bytes[0]) | (uint8_t(bytes[1]) << 8)), c.half) << c.value;
	}
}

TEST_F(FileReadWriteTest, HalfFloatsReadExactly) {
	struct Case {
		uint16_t half;
		float value;
	};
	const Case cases[] = {
		{ 0x0001, 0x1p-24f },
		{ 0x8001, -0x1p-24f },
		{ 0x03FF, 1023 * 0x1p-24f },
		{ 0x0400, 0x1p-14f },
		{ 0x3C00, 1.0f },
		{ 0x3555, 0.333251953125f },
		{ 0x7BFF, 65504.0f },
		{ 0x7C00, INFINITY },
		{ 0xFC00, -INFINITY },
	};
	for (const Case &c : cases) {
		const char bytes[2] = { char(c.half & 0xFF), char(c.half >> 8) };
		for (Source &s : sources(std::string(bytes, 2))) {
			EXPECT_EQ(s.file->get_half(), c.value) << c.half << " " << s.kind;
		}
	}
	for (Source &s : sources(std::string("\x00\x7E\x00\x80", 4))) {
		EXPECT_TRUE(std::isnan(s.file->get_half()));
		const float negative_zero = s.file->get_half();
		EXPECT_EQ(negative_zero, 0.0f);
		EXPECT_TRUE(std::signbit(negative_zero));
	}
}

// Reals are single precision; a file that records doubles is read as such,
// but writing always stores four bytes.
TEST_F(FileReadWriteTest, RealsFollowTheRecordedPrecision) {
	Ref<FileAccess> f = sink();
	f->real_is_double = true;
	EXPECT_TRUE(f->store_real(0.5f));
	EXPECT_EQ(written(f).size(), 4u);
	EXPECT_TRUE(f->store_double(0.25));
	f->seek(4);
	EXPECT_EQ(f->get_real(), 0.25f);
	f->real_is_double = false;
	f->seek(0);
	EXPECT_EQ(f->get_real(), 0.5f);
}

TEST_F(FileReadWriteTest, LinesEndAtEveryLineBreakAndAtTheEnd) {
	struct Case {
		std::string bytes;
		std::vector<std::string> lines;
	};
	const Case cases[] = {
		{ "a\rb\nc", { "a", "b", "c" } },
		{ "a\r\nb\r\n", { "a", "b" } },
		{ "a\r", { "a" } },
		{ "a\r\rb", { "a", "", "b" } },
		{ std::string("ab\0cd\n", 6), { "ab", "cd" } },
		{ "\n\nx", { "", "", "x" } },
		{ "last line", { "last line" } },
		{ "z", { "z" } },
		{ "h\xC3\xA9llo\n", { "h\xC3\xA9llo" } },
		{ std::string(300, 'q') + "\nr", { std::string(300, 'q'), "r" } },
	};
	for (const Case &c : cases) {
		for (Source &s : sources(c.bytes)) {
			for (const std::string &expected : c.lines) {
				EXPECT_EQ(text(s.file->get_line()), expected) << s.kind;
			}
			// Nothing more, and no further line out of nothing.
			EXPECT_EQ(text(s.file->get_line()), "") << s.kind;
			EXPECT_TRUE(s.file->eof_reached()) << s.kind;
			// Going back to the start reads the lines again.
			s.file->seek(0);
			EXPECT_EQ(text(s.file->get_line()), c.lines[0]) << s.kind;
		}
	}
	EXPECT_TRUE(take_errors().empty());
}

TEST_F(FileReadWriteTest, TokensAreRunsAboveTheSpace) {
	for (Source &s : sources("  ab\tcd\n\r ef")) {
		EXPECT_EQ(text(s.file->get_token()), "ab") << s.kind;
		EXPECT_EQ(text(s.file->get_token()), "cd") << s.kind;
		EXPECT_EQ(text(s.file->get_token()), "ef") << s.kind;
		EXPECT_EQ(text(s.file->get_token()), "") << s.kind;
	}
	EXPECT_TRUE(take_errors().empty());
}

TEST_F(FileReadWriteTest, CsvRecords) {
	struct Case {
		std::string bytes;
		const char *delim;
		std::vector<std::vector<std::string>> records;
	};
	const Case cases[] = {
		{ "a,\"b,c\",\"d\"\"e\"\n", ",", { { "a", "b,c", "d\"e" } } },
		// A quoted line feed keeps the record going on the next line.
		{ "x,\"1\n2\",y\nz", ",", { { "x", "1\n2", "y" }, { "z" } } },
		{ "a;b,c;\"\"", ";", { { "a", "b,c", "" } } },
		{ "\n", ",", { { "" } } },
		{ "a,,b", ",", { { "a", "", "b" } } },
		// A quote inside an unquoted field only switches quoting.
		{ "a\"b\"c,d", ",", { { "abc", "d" } } },
	};
	for (const Case &c : cases) {
		for (Source &s : sources(c.bytes)) {
			for (const std::vector<std::string> &expected : c.records) {
				const Vector<String> record = s.file->get_csv_line(c.delim);
				std::vector<std::string> fields;
				for (int64_t i = 0; i < record.size(); i++) {
					fields.push_back(text(record[i]));
				}
				EXPECT_EQ(fields, expected) << s.kind;
			}
			// At the end of the file a record is one empty field.
			const Vector<String> end = s.file->get_csv_line(c.delim);
			ASSERT_EQ(end.size(), 1) << s.kind;
			EXPECT_EQ(text(end[0]), "") << s.kind;
		}
	}
	EXPECT_TRUE(take_errors().empty());
}

TEST_F(FileReadWriteTest, CsvErrors) {
	for (Source &s : sources("\"open,x\ny")) {
		const Vector<String> record = s.file->get_csv_line();
		ASSERT_EQ(record.size(), 1) << s.kind;
		EXPECT_EQ(text(record[0]), "open,x\ny") << s.kind;
		EXPECT_TRUE(has_report(take_errors(), "W:get_csv_line|Reached end of file before closing '\"' in CSV file")) << s.kind;

		EXPECT_TRUE(s.file->get_csv_line(";;").is_empty());
		EXPECT_TRUE(has_report(take_errors(), "Only single character delimiters are supported to parse CSV lines."));
		EXPECT_TRUE(s.file->get_csv_line("\"").is_empty());
		EXPECT_TRUE(has_report(take_errors(), "The double quotation mark character (\") is not supported as a delimiter for CSV lines."));
	}
	Ref<FileAccess> f = sink();
	EXPECT_FALSE(f->store_csv_line({ "a" }, ""));
	EXPECT_TRUE(has_report(take_errors(), "Condition \"p_delim.length() != 1\" is true. Returning: false"));
}

TEST_F(FileReadWriteTest, TextWrites) {
	struct Case {
		std::vector<const char *> values;
		const char *delim;
		const char *expected;
	};
	const Case cases[] = {
		{ { "a", "b\"c" }, ",", "a,\"b\"\"c\"\n" },
		{ { "a;b", "c,d", "e\nf", "g\rh" }, ";", "\"a;b\";c,d;\"e\nf\";g\rh\n" },
		{ {}, ",", "\n" },
	};
	for (const Case &c : cases) {
		Ref<FileAccess> f = sink();
		Vector<String> values;
		for (const char *v : c.values) {
			values.push_back(v);
		}
		EXPECT_TRUE(f->store_csv_line(values, c.delim));
		EXPECT_EQ(written(f), c.expected);
	}

	Ref<FileAccess> f = sink();
	EXPECT_TRUE(f->store_string(""));
	EXPECT_EQ(written(f), "");
	EXPECT_TRUE(f->store_line(""));
	EXPECT_TRUE(f->store_line(String::from_utf8("h\xC3\xA9")));
	EXPECT_TRUE(f->store_string("x"));
	EXPECT_EQ(written(f), "\nh\xC3\xA9\nx");
}

TEST_F(FileReadWriteTest, PascalStrings) {
	Ref<FileAccess> f = sink();
	EXPECT_TRUE(f->store_pascal_string(String::from_utf8("\xC3\xA9t\xC3\xA9")));
	EXPECT_TRUE(f->store_pascal_string(""));
	EXPECT_EQ(written(f), std::string("\x05\x00\x00\x00\xC3\xA9t\xC3\xA9\x00\x00\x00\x00", 13));
	f->seek(0);
	EXPECT_EQ(text(f->get_pascal_string()), "\xC3\xA9t\xC3\xA9");
	EXPECT_EQ(text(f->get_pascal_string()), "");
	EXPECT_EQ(text(f->get_pascal_string()), "");

	// A count far beyond the file gives what is there, and never reserves
	// memory for the count.
	for (Source &s : sources(std::string("\xFF\xFF\xFF\xFF" "abc", 7))) {
		EXPECT_EQ(text(s.file->get_pascal_string()), "abc") << s.kind;
	}
}

TEST_F(FileReadWriteTest, StoredValues) {
	Ref<FileAccess> f = sink();
	EXPECT_TRUE(f->store_var(42));
	EXPECT_TRUE(f->store_var(Array{ String("a"), 1.5 }));
	f->set_big_endian(true);
	EXPECT_TRUE(f->store_var(true));
	// Each value is its length, then its encoding. The length follows the
	// file's byte order, the encoding keeps its own.
	const std::string expected = std::string("\x08\x00\x00\x00", 4) + std::string("\x02\x00\x00\x00\x2A\x00\x00\x00", 8) +
			std::string("\x1C\x00\x00\x00", 4) +
			std::string("\x1C\x00\x00\x00\x02\x00\x00\x00", 8) +
			std::string("\x04\x00\x00\x00\x01\x00\x00\x00", 8) + std::string("a\x00\x00\x00", 4) +
			std::string("\x03\x00\x00\x00\x00\x00\xC0\x3F", 8) +
			std::string("\x00\x00\x00\x08", 4) + std::string("\x01\x00\x00\x00\x01\x00\x00\x00", 8);
	EXPECT_EQ(written(f), expected);
	f->set_big_endian(false);
	f->seek(0);
	EXPECT_EQ(f->get_var(), Variant(42));
	EXPECT_EQ(f->get_var(), Variant(Array{ String("a"), 1.5 }));
	f->set_big_endian(true);
	EXPECT_EQ(f->get_var(), Variant(true));
	EXPECT_TRUE(take_errors().empty());
}

TEST_F(FileReadWriteTest, StoredValuesFromDamagedFiles) {
	// A truncated value, a length beyond the file, bytes that are no value.
	const std::string truncated("\x08\x00\x00\x00\x02\x00\x00\x00", 8);
	const std::string huge("\xFF\xFF\xFF\xFF\x02\x00\x00\x00", 8);
	const std::string garbage("\x04\x00\x00\x00\x27\x00\x00\x00", 8);
	for (const std::string &bytes : { truncated, huge }) {
		for (Source &s : sources(bytes)) {
			EXPECT_EQ(s.file->get_var(), Variant()) << s.kind;
			EXPECT_TRUE(has_report(take_errors(), "Condition \"(uint32_t)buff.size() != len\" is true. Returning: Variant()")) << s.kind;
		}
	}
	for (Source &s : sources(garbage)) {
		EXPECT_EQ(s.file->get_var(), Variant()) << s.kind;
		EXPECT_TRUE(has_report(take_errors(), "Condition \"err != OK\" is true. Returning: Variant()")) << s.kind;
	}

	// Objects in a file are read as ids unless the caller allows them.
	const Ref<FileAccess> f = sink();
	Object *obj = memnew(Object);
	EXPECT_TRUE(f->store_var(obj));
	f->seek(0);
	const Variant by_id = f->get_var();
	EXPECT_EQ(by_id.get_type(), Variant::OBJECT);
	EXPECT_NE(by_id.get_validated_object(), obj);
	memdelete(obj);
}

TEST_F(FileReadWriteTest, ByteArrays) {
	for (Source &s : sources("0123456789")) {
		EXPECT_TRUE(s.file->get_buffer(-1).is_empty()) << s.kind;
		const std::vector<std::string> conditions = take_conditions();
		ASSERT_EQ(conditions.size(), 1u);
		EXPECT_EQ(conditions[0], "Condition \"p_length < 0\" is true. Returning: data");
		EXPECT_TRUE(s.file->get_buffer(0).is_empty()) << s.kind;
		EXPECT_EQ(bytes_of(s.file->get_buffer(6)), "012345") << s.kind;
		EXPECT_EQ(bytes_of(s.file->get_buffer(10)), "6789") << s.kind;
		EXPECT_TRUE(s.file->get_buffer(10).is_empty()) << s.kind;
		take_errors();
		// A length far beyond the file is not reserved.
		s.file->seek(2);
		EXPECT_EQ(bytes_of(s.file->get_buffer(int64_t(1) << 50)), "23456789") << s.kind;
		EXPECT_FALSE(has_report(take_errors(), "Can't resize")) << s.kind;
	}
	Ref<FileAccess> f = sink();
	EXPECT_TRUE(f->store_buffer(Vector<uint8_t>()));
	EXPECT_TRUE(f->store_buffer(vector_of("xyz")));
	EXPECT_EQ(written(f), "xyz");
}

TEST_F(FileReadWriteTest, LargeByteArrayReadsWhole) {
	std::string big(300000, '\0');
	for (size_t i = 0; i < big.size(); i++) {
		big[i] = char(i * 7);
	}
	for (Source &s : sources(big)) {
		s.file->seek(1);
		EXPECT_EQ(bytes_of(s.file->get_buffer(int64_t(big.size()))), big.substr(1)) << s.kind;
	}
}

TEST_F(FileReadWriteTest, WholeText) {
	for (Source &s : sources("\xEF\xBB\xBFl1\r\nl2")) {
		s.file->seek(5);
		// The text is the whole file; the position stays.
		EXPECT_EQ(text(s.file->get_as_text()), "l1\r\nl2") << s.kind;
		EXPECT_EQ(s.file->get_position(), 5u) << s.kind;
		// From the middle, the read falls short of the length.
		EXPECT_EQ(text(s.file->get_as_utf8_string()), "") << s.kind;
		EXPECT_TRUE(has_report(take_errors(), "Condition \"r != len\" is true. Returning: String()")) << s.kind;
	}
}
