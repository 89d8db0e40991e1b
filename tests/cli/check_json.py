# SPDX-License-Identifier: MIT
"""Reads nodnok-cli's JSON answers as a script would, with Python's json module, beside what they
answer, and fails unless every output line is one JSON object of the documented form from
which every byte of its input line can be had back.

    check_json.py RECORDS

RECORDS holds one record a line: the input's bytes and the output's bytes, each in hexadecimal,
separated by a tab. The input is what the batch read (or, for one command from the arguments,
the line "command<TAB>text1<TAB>text2"); it is cut into lines as the batch cuts it. Prints the
number of output lines checked.
"""
import json
import re
import sys

INTEGER = re.compile(r"-?[0-9]+\Z")
KINDS = {"EConvertError", "EDivByZero", "EIntOverflow"}


class Bad(Exception):
    pass


def expect(condition, what):
    if not condition:
        raise Bad(what)


def reject_constant(name):
    raise Bad("not JSON: " + name)


def unique_members(pairs):
    names = [name for name, _ in pairs]
    expect(len(names) == len(set(names)), "a member given twice")
    return dict(pairs)


def batch_lines(data):
    """A line ends in LF or CR LF, the last one also in a CR or in nothing."""
    lines = data.split(b"\n")
    if lines[-1] == b"":
        lines.pop()
    return [line[:-1] if line.endswith(b"\r") else line for line in lines]


def member_bytes(obj, name):
    """The bytes a string member stands for: its _hex twin where it has one."""
    expect(isinstance(obj.get(name), str), "no string member " + name)
    text = obj[name]
    twin = name + "_hex"
    if twin not in obj:
        return text.encode("utf-8")  # strict: a lone surrogate fails here
    raw = bytes.fromhex(obj[twin])
    expect(obj[twin] == raw.hex(), twin + " is not lowercase hexadecimal")
    try:
        raw.decode("utf-8")
        raise Bad(twin + " given for bytes that are UTF-8")
    except UnicodeDecodeError:
        pass
    expect(raw.decode("utf-8", "replace") == text, name + " is not its bytes with U+FFFD for what is not UTF-8")
    return raw


def check_keys(obj, allowed):
    extra = set(obj) - allowed - {name + "_hex" for name in allowed}
    expect(not extra, "unexpected members " + ", ".join(sorted(extra)))


def check_error(error, kinds):
    expect(isinstance(error, dict), "error is not an object")
    check_keys(error, {"kind", "message"})
    expect(error.get("kind") in kinds, "unknown error kind %r" % error.get("kind"))
    return member_bytes(error, "message")


def check_answer(obj, line):
    if "line" in obj:  # a line not of the batch form
        check_keys(obj, {"line", "error"})
        expect(member_bytes(obj, "line") == line, "line is not the input line")
        check_error(obj["error"], {"usage"})
        return
    check_keys(obj, {"command", "text1", "text2", "result", "exact", "steps", "error"})
    command = obj.get("command")
    expect(command in ("gcd", "lcm", "steps"), "unknown command %r" % command)
    text1, text2 = member_bytes(obj, "text1"), member_bytes(obj, "text2")
    expect(b"\t".join([command.encode(), text1, text2]) == line, "command and texts are not the input line")
    expect(("result" in obj) != ("error" in obj), "not exactly one of result and error")
    expect(("exact" in obj) == (command == "lcm" and "result" in obj), "exact where it does not belong")
    expect(("steps" in obj) == (command == "steps"), "steps where they do not belong")
    if command == "steps":
        expect(isinstance(obj["steps"], list), "steps is not a list")
        for step in obj["steps"]:
            expect(isinstance(step, dict) and set(step) == {"dividend", "divisor", "quotient", "remainder"},
                   "a step is not {dividend, divisor, quotient, remainder}")
            expect(all(type(v) is int for v in step.values()), "a step holds something else than integers")
            expect(step["dividend"] == step["divisor"] * step["quotient"] + step["remainder"],
                   "a step that does not add up")
    if "error" in obj:
        message = check_error(obj["error"], KINDS)
        if obj["error"]["kind"] == "EConvertError":
            expect(message in (b"'%s' is not a valid integer value" % t for t in (text1, text2)),
                   "the message does not quote a text as given")
        return
    expect(isinstance(obj["result"], str), "result is not a string")
    if command != "lcm":
        expect(INTEGER.match(obj["result"]), "the divisor is not an integer")
    else:
        expect(isinstance(obj["exact"], str) and INTEGER.match(obj["exact"]), "exact is not an integer")


def main():
    checked = 0
    failures = 0
    with open(sys.argv[1], "rb") as records:
        for number, record in enumerate(records, 1):
            given, answered = (bytes.fromhex(part.decode()) for part in record.rstrip(b"\n").split(b"\t"))
            lines = batch_lines(given)
            outputs = answered.split(b"\n")
            try:
                expect(outputs.pop() == b"", "the output does not end in a line feed")
                expect(len(outputs) == len(lines), "%d output lines for %d input lines" % (len(outputs), len(lines)))
            except Bad as bad:
                print("record %d: %s" % (number, bad), file=sys.stderr)
                failures += 1
                continue
            for line, output in zip(lines, outputs):
                try:
                    obj = json.loads(output.decode("utf-8"), parse_constant=reject_constant,
                                     object_pairs_hook=unique_members)
                    expect(isinstance(obj, dict), "not an object")
                    check_answer(obj, line)
                except (Bad, ValueError) as bad:  # UnicodeDecodeError and JSONDecodeError are ValueErrors
                    print("record %d, input %r, output %r: %s" % (number, line, output, bad), file=sys.stderr)
                    failures += 1
                checked += 1
    print(checked)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
