#include "core/string/translation_server.h"

String translate_message(const String &p_message, const String &p_context) {
	(void)p_context;
	return p_message;
}
