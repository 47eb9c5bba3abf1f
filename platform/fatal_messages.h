// Messages shown when the program cannot go on (memory exhausted, a fault in
// the runtime), as code page 932 bytes ready for MessageBoxA: when memory is
// gone there is none to spare for converting a text. The tests check that
// the bytes are these texts.
#pragma once

namespace glyphora {

// "メモリが足りないため、終了します。"
inline constexpr char Out_Of_Memory_Cp932[] =
    "\x83\x81\x83\x82\x83\x8a\x82\xaa\x91\xab\x82\xe8\x82\xc8\x82\xa2\x82\xbd\x82\xdf\x81\x41"
    "\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb7\x81\x42";
inline constexpr char16_t Out_Of_Memory_Text[] = u"メモリが足りないため、終了します。";

// "ﾌﾟﾛｸﾞﾗﾑｴﾗｰのため、終了します。"
inline constexpr char Runtime_Fault_Cp932[] =
    "\xcc\xdf\xdb\xb8\xde\xd7\xd1\xb4\xd7\xb0\x82\xcc\x82\xbd\x82\xdf\x81\x41"
    "\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb7\x81\x42";
inline constexpr char16_t Runtime_Fault_Text[] = u"ﾌﾟﾛｸﾞﾗﾑｴﾗｰのため、終了します。";

}  // namespace glyphora
