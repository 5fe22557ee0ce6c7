#!/usr/bin/env python3
"""Generates the differential test's corpus of URL-like strings, deterministically (fixed seed).

Each item is a string (an input) or a pair [input, base]. The pieces cover mixed-case schemes
and hosts, backslashes, whitespace and control characters, percent signs, user info, ports,
IPv4 and IPv6 forms and internationalised names."""
import json
import random
import sys

SEED = 20261231

SCHEMES = ["http", "HTTP", "hTtPs", "https", "ws", "WSS", "ftp", "file", "FILE", "foo", "sc",
           "mailto", "javascript", "data", "blob", "web+demo", "a1+-.", "urn", "h\tttp", "1http"]
AFTER_SCHEME = ["://", ":", ":/", ":\\\\", ":\\/", ":///", ":////", ":/\\", "://\\", ": //"]
USERINFO = ["", "", "", "user@", "user:pass@", "u:p:q@", "@", "a@b@", "%40@", "us er@",
            "\u00fc:\u00e9@", ":@", "user:@", ":pass@", "a%3Ab@", "x\\y@", "x/y@"]
HOSTS = ["example.com", "EXAMPLE.com", "ExAmple.COM.", "app.orvak.io", "APP.Orvak.IO",
         "127.0.0.1", "0x7f.1", "0177.0.0.1", "2130706433", "1.2.3", "256.0.0.1", "0x100000000",
         "4294967295", "4294967296", "1.2.3.4.5", "0x.0x.0", "09.1", "1.2.3.09", "1.2.3.4.",
         "0..0", "[::1]", "[2001:db8::1]", "[::ffff:192.168.0.1]", "[1:2:3:4:5:6:7:8]", "[::1",
         "[0:0:0:0:0:0:0:0]", "[1::2:0:0:3]", "[1:0:0:2::3:0]", "[::127.0.0.1]", "[::1.2.3]",
         "[1:2:3:4:5:6:7:8:9]", "[::%31]", "[FFFF::]", "b\u00fccher.de", "xn--bcher-kva.de",
         "m\u00fcnchen\u3002de", "\uff25\uff38\uff21\uff2d\uff30\uff2c\uff25.com", "ex%41mple.com",
         "ex%2541.com", "a%2eb", "%zz", "exa mple", "localhost", "LOCALHOST", "", "a..b",
         "\u4f8b\u3048.\u30c6\u30b9\u30c8", "\u043f\u0440\u0438\u043c\u0435\u0440.\u0440\u0444",
         "fa\u00df.de", "a_b.com", "xn--", "xn--zca.com", "%E4%BE%8B.jp", "a<b", "a^b", "a|b",
         "a%00b", "host%2Fpath", "\u00e9xample.com", "ex\u00adample.com", "[v1.x]", "*.example",
         "a!$&'()*+,;=b", "0", "0x", "1e3", "999999999999"]
PORTS = ["", "", "", ":", ":80", ":443", ":0080", ":65535", ":65536", ":8a", ":21", ": 1",
         ":-1", ":00000000000000000443", ":0"]
PATHS = ["", "/", "/a/b", "/a/../b", "/./a", "/a/%2e%2E/b", "\\a\\b", "/a b", "/\u00fc",
         "/%", "//x", "/C:/x", "/c|/x", "/..", "/a/./", "/{}^`|", "/%2F", "/a/.%2e/b", "/.../",
         "/\u00e9t\u00e9", "/a\\..\\b", "/C|", "/c:", "/./C:/../x", "/ ", "/a%20b%"]
QUERIES = ["", "", "?", "?a=b", "?a b", "?'\"<>", "?\u00fc", "?%zz", "?a=1&b=2", "??", "?`{}"]
FRAGMENTS = ["", "", "#", "#a b", "#`<>", "#\u00fc", "##", "#%41"]
NOISE = ["\t", "\n", "\r", " ", "\x00", "\x01", "\x1f", "\x7f", "\\", "%", "%2", "%25",
         "\u00a0", "\u3000", "\ufeff"]
BASES = ["http://example.com/a/b?c#d", "file:///C:/dir/file", "file://host/dir/file",
         "sc://host/path/x", "about:blank", "http://[::1]:8080/x/", "https://user:pw@h.io/p",
         "data:text/plain,x", "foo:/a/b", "web+demo:/.//a/b"]
RELATIVES = ["../x", "?q", "#f", "//host/p", "\\\\host\\p", "x:y", "", "/", "C|", "C|/x",
             "/C:", "..", ".", "./a", "a/b/../../..", "\\x", "//", "///x", "?", "#",
             " \t/x ", "%2e%2e/x", "file:x", "http:x", "HTTP:/x", "sc:x", "//\u00fc.de/"]


def mixed_case(rng, text):
    return "".join(c.upper() if rng.random() < 0.3 else c for c in text)


def add_noise(rng, text):
    if rng.random() < 0.25:
        pos = rng.randrange(len(text) + 1)
        text = text[:pos] + rng.choice(NOISE) + text[pos:]
    if rng.random() < 0.1:
        text = rng.choice([" ", "\x00", "\t", "\x1f "]) + text
    if rng.random() < 0.1:
        text = text + rng.choice([" ", "\x00", "\n", " \x1f"])
    return text


def absolute(rng):
    host = rng.choice(HOSTS)
    if rng.random() < 0.3:
        host = mixed_case(rng, host)
    text = (rng.choice(SCHEMES) + rng.choice(AFTER_SCHEME) + rng.choice(USERINFO) + host +
            rng.choice(PORTS) + rng.choice(PATHS) + rng.choice(QUERIES) + rng.choice(FRAGMENTS))
    return add_noise(rng, text)


def relative(rng):
    text = rng.choice(RELATIVES)
    if rng.random() < 0.5:
        text += rng.choice(PATHS) + rng.choice(QUERIES) + rng.choice(FRAGMENTS)
    return [add_noise(rng, text), rng.choice(BASES)]


def corpus(count=4000):
    rng = random.Random(SEED)
    items = []
    for _ in range(count):
        items.append(absolute(rng) if rng.random() < 0.7 else relative(rng))
    return items


if __name__ == "__main__":
    for item in corpus(int(sys.argv[1]) if len(sys.argv) > 1 else 4000):
        print(json.dumps(item))
