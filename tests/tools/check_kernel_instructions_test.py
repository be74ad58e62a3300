#!/usr/bin/env python3
"""The kernel instruction check against small disassemblies: each build's allowed instructions pass
and its faults are found (AVX-512 in the AVX2 and shim builds, VL and DQ in the AVX-512 build, any
AVX in a baseline object), and weak symbols outside a vector build's namespace fail."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import check_kernel_instructions as check  # noqa: E402


def disassembly(*lines: str) -> str:
    """objdump -d --no-addresses output of one function, each line 'bytes\\tinstruction' or the
    instruction alone."""
    body = "".join(f"\t{line}\n" for line in lines)
    return f"<_ZN6avx5125KernelEv>:\n{body}"


def faults(build: str, *lines: str):
    # Only the AVX-512 build's objects are read with their encodings.
    if build != "avx512":
        lines = tuple(line.split("\t", 1)[1] for line in lines)
    return list(check.faults_in_disassembly(disassembly(*lines), "kernel.o", build))


class Instructions(unittest.TestCase):
    def test_each_build_allows_its_own_instructions(self):
        rows = [
            ("baseline", "f3 0f 58 c1 \taddss %xmm1,%xmm0"),
            ("avx2", "c5 fc 58 c1 \tvaddps %ymm1,%ymm0,%ymm0"),
            ("shim", "c4 e2 7d a8 c1 \tvfmadd213ps %ymm1,%ymm0,%ymm0"),
            ("avx512", "62 f1 7c 48 58 c1 \tvaddps %zmm1,%zmm0,%zmm0"),
            ("avx512", "c5 fc 58 c1 \tvaddps %ymm1,%ymm0,%ymm0"),
            ("avx512", "62 f1 75 48 db c2 \tvpandd %zmm2,%zmm1,%zmm0"),
            ("avx512", "62 f3 7d 48 25 c1 96 \tvpternlogd $0x96,%zmm1,%zmm0,%zmm0"),
            ("avx512", "c5 f8 90 c8 \tkmovw %k0,%k1"),
            ("avx512", "c4 e1 fb 92 c8 \tkmovd %eax,%k1"),
            ("avx512", "62 f1 7c 49 10 07 \tvmovups (%rdi),%zmm0{%k1}{z}"),
            ("avx512", "62 e1 7e 08 58 c1 \tvaddss %xmm1,%xmm0,%xmm16"),
            ("avx512", "62 f3 7d 48 19 c1 01 \tvextractf32x4 $0x1,%zmm0,%xmm1"),
            ("avx512", "62 f3 fd 48 1b c1 01 \tvextractf64x4 $0x1,%zmm0,%ymm1"),
            ("avx512", "62 f1 7f 28 7f 86 00 \tvmovdqu8 %ymm0,0x7fff8000(%rsi)"),
            ("avx512", "62 d1 fd 48 5a 02 \tvcvtpd2ps (%r10),%ymm0"),
            ("avx512", "62 a3 7d 08 21 c1 10 \tvinsertps $0x10,%xmm17,%xmm16,%xmm0"),
            ("avx512", "62 e3 7d 08 17 c0 01 \tvextractps $0x1,%xmm16,%eax"),
        ]
        for build, line in rows:
            with self.subTest(build=build, line=line):
                self.assertEqual(faults(build, line), [])

    def test_each_build_fails_on_what_it_may_not_use(self):
        rows = [
            ("baseline", "c5 fc 58 c1 \tvaddps %ymm1,%ymm0,%ymm0", "AVX in a baseline object"),
            ("baseline", "c4 e2 f9 a9 c1 \tvfmadd213sd %xmm1,%xmm0,%xmm0", "AVX in a baseline object"),
            ("avx2", "62 f1 7c 48 58 c1 \tvaddps %zmm1,%zmm0,%zmm0", "AVX-512 in the avx2 build"),
            ("avx2", "62 e1 7c 28 58 c1 \tvaddps %ymm17,%ymm0,%ymm0", "AVX-512 in the avx2 build"),
            ("shim", "c5 f8 90 c8 \tkmovw %k0,%k1", "AVX-512 in the shim build"),
            ("avx512", "62 f1 7c 28 58 c1 \tvaddps %ymm1,%ymm0,%ymm0", "VL"),
            ("avx512", "62 f1 7c 0a 58 c1 \tvaddps %xmm1,%xmm0,%xmm0{%k2}", "VL"),
            ("avx512", "62 f1 7f 28 7f 07 \tvmovdqu8 %ymm0,(%rdi)", "VL"),
            ("avx512", "62 d1 fd 28 5a 02 \tvcvtpd2ps (%r10),%xmm0", "VL"),
            ("avx512", "62 f1 7c 48 54 c1 \tvandps %zmm1,%zmm0,%zmm0", "DQ"),
            ("avx512", "62 f1 7c 48 57 c1 \tvxorps %zmm1,%zmm0,%zmm0", "DQ"),
            ("avx512", "62 f1 fd 48 55 c1 \tvandnpd %zmm1,%zmm0,%zmm0", "DQ"),
            ("avx512", "62 f3 7d 48 66 c0 01 \tvfpclassps $0x1,%zmm0,%k0", "DQ"),
            ("avx512", "62 f1 7d 48 7b c0 \tvcvtps2qq %ymm0,%zmm0", "DQ"),
            ("avx512", "62 f1 fc 48 5b c0 \tvcvtqq2ps %zmm0,%ymm0", "DQ"),
            ("avx512", "62 f2 fd 48 40 c1 \tvpmullq %zmm1,%zmm0,%zmm0", "DQ"),
            ("avx512", "62 f3 fd 48 39 c1 01 \tvextracti64x2 $0x1,%zmm0,%xmm1", "DQ"),
            ("avx512", "62 f3 7d 48 1b c1 01 \tvextractf32x8 $0x1,%zmm0,%ymm1", "DQ"),
            ("avx512", "62 f3 7d 48 1a c1 01 \tvinsertf32x8 $0x1,%ymm1,%zmm0,%zmm0", "DQ"),
            ("avx512", "62 f2 fd 48 1a 07 \tvbroadcastf64x2 (%rdi),%zmm0", "DQ"),
            ("avx512", "62 f3 7d 48 56 c1 01 \tvreduceps $0x1,%zmm1,%zmm0", "DQ"),
            ("avx512", "62 f3 7d 48 50 c1 01 \tvrangeps $0x1,%zmm1,%zmm0,%zmm0", "DQ"),
            ("avx512", "c5 f9 90 c8 \tkmovb %k0,%k1", "DQ"),
            ("avx512", "c5 f4 4a c2 \tkaddw %k2,%k1,%k0", "DQ"),
            ("avx512", "62 f2 7e 48 38 c1 \tvpmovm2d %k1,%zmm0", "DQ"),
        ]
        for build, line, fault in rows:
            with self.subTest(build=build, line=line):
                found = faults(build, line)
                self.assertEqual(len(found), 1, found)
                self.assertIn(fault, found[0])
                self.assertIn("_ZN6avx5125KernelEv", found[0])

    def test_a_long_instruction_continued_on_a_second_line_is_read_once(self):
        text = disassembly("62 f1 7c 28 11 84 24 \tvmovups %ymm0,0x100(%rsp)") + "\t00 01 00 00 \n"
        self.assertEqual(len(list(check.faults_in_disassembly(text, "kernel.o", "avx512"))), 1)


# A baseline object's code in three sections as a compiler leaves them: a function of its own, an
# inline one in a group, and one in a section of another name, the last two with AVX instructions.
SECTIONS_SOURCE = """
.section .text.Plain,"ax",@progbits
Plain: addss %xmm1,%xmm0
 ret
.section .text.Inline,"axG",@progbits,Inline,comdat
.weak Inline
Inline: vaddps %ymm1,%ymm2,%ymm0
 ret
.section .kernel_code,"ax",@progbits
Elsewhere: vfmadd231ps %xmm1,%xmm2,%xmm0
 ret
"""


class ObjectDisassembly(unittest.TestCase):
    def test_every_code_section_is_read_with_its_function_names(self):
        with tempfile.TemporaryDirectory() as folder:
            scratch = pathlib.Path(folder)
            source = scratch / "sections.s"
            source.write_text(SECTIONS_SOURCE)
            subprocess.run(["as", "-o", str(scratch / "sections.o"), str(source)], check=True)
            output = check.disassembly("objdump", "ld", scratch / "sections.o", scratch)
        found = list(check.faults_in_disassembly(output, "sections.o", "baseline"))
        self.assertEqual(len(found), 2, found)
        self.assertIn("Inline: vaddps", found[0] + found[1])
        self.assertIn("Elsewhere: vfmadd231ps", found[0] + found[1])
        self.assertIn("addss", output)


class WeakSymbols(unittest.TestCase):
    def test_weak_symbols_outside_the_builds_namespace_fail(self):
        symbols = ("0000000000000000 W avx512::(anonymous namespace)::Lanes()\n"
                   "0000000000000000 W avx512_shim::(anonymous namespace)::Lanes()\n"
                   "0000000000000000 W std::vector<float, std::allocator<float> >::size() const\n"
                   "0000000000000000 V DW.ref.__gxx_personality_v0\n"
                   "0000000000000000 T avx512::AnyAboveThreshold(float const*, int, float)\n")
        rows = [("avx2", 3), ("avx512", 2), ("shim", 2)]
        for build, count in rows:
            with self.subTest(build=build):
                found = list(check.weak_symbol_faults(symbols, "kernel.o", build))
                self.assertEqual(len(found), count, found)
        found = list(check.weak_symbol_faults(symbols, "kernel.o", "shim"))
        self.assertTrue(any("avx512::(anonymous" in fault for fault in found))
        self.assertTrue(all("namespace avx512_shim" in fault for fault in found))


if __name__ == "__main__":
    unittest.main()
