"""Checks that the manual page, as man renders it, names everything the README
lists for the user: each input of the mouse and keys table, each settings
section and value with the numbers its meaning gives, and each switch of the
command line.

    readme-in-manpage.py README.md RENDERED_PAGE

Prints what is missing and exits 1, or exits 0."""

import re
import sys


def readme_section(text, title):
    start = text.index("\n## " + title + "\n")
    end = text.find("\n## ", start + 1)
    return text[start:end if end >= 0 else len(text)]


def page_text(raw):
    # Words broken at a line's end are joined, the typographic hyphens,
    # minus signs and quotes made plain, and all white space made one blank.
    raw = re.sub("\u2010\n\\s*", "", raw)
    for fancy, plain in (("\u2010", "-"), ("\u2212", "-"), ("\u2018", "'"), ("\u2019", "'"),
                         ("\u201c", '"'), ("\u201d", '"')):
        raw = raw.replace(fancy, plain)
    raw = re.sub(".\b", "", raw)
    return " ".join(raw.split())


def table_rows(section):
    for line in section.splitlines():
        if line.startswith("| ") and not line.startswith("|---"):
            # A cell may hold an escaped bar.
            cells = [c.strip().replace("\\|", "|")
                     for c in re.split(r"(?<!\\)\|", line.strip().strip("|"))]
            yield cells


def unquote(text):
    return text.replace("`", "")


def has_word(text, word):
    return re.search(r"(?<![\w-])" + re.escape(word) + r"(?![\w])", text) is not None


def missing_inputs(readme, page):
    rows = list(table_rows(readme_section(readme, "Mouse and keys")))
    for cells in rows[1:]:
        for part in re.split(r", | or ", unquote(cells[0])):
            if part not in page:
                yield "input " + part


def missing_settings(readme, page):
    files = page[page.index("FILES"):]
    rows = list(table_rows(readme_section(readme, "Settings")))
    for section, names, meaning in rows[1:]:
        if "[%s]" % unquote(section) not in files:
            yield "settings section [%s]" % unquote(section)
        for name in re.findall(r"`([^`]+)`", names):
            if not has_word(files, name):
                yield "setting %s" % name
        for number in re.findall(r"-?\d+", re.sub(r"`[^`]*`", "", meaning)):
            if not has_word(files, number):
                yield "the number %s of setting %s" % (number, unquote(names))


def missing_switches(readme, page):
    switches = set(re.findall(r"(?<![\w/.-])(--?[A-Za-z][A-Za-z-]*)", readme_section(readme, "Command line")))
    for switch in sorted(switches):
        if not has_word(page, switch):
            yield "switch " + switch


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        readme = f.read()
    with open(sys.argv[2], encoding="utf-8") as f:
        page = page_text(f.read())
    missing = (list(missing_inputs(readme, page)) + list(missing_settings(readme, page))
               + list(missing_switches(readme, page)))
    for m in missing:
        print("manual page lacks the README's " + m)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
