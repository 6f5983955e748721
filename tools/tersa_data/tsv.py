"""Writing one table as the program's text format, with its field widths checked.

Format: optional "#" comment lines, a header of field names, one line per row, TAB
between fields; Null is \\N; backslash, TAB, LF and CR inside values are escaped.
A column whose name starts with "_" is provenance only: the program ignores it.
"""

import os

NULL = None


class DataError(Exception):
    """A value that the program could not store as it stands."""


class Field:
    """A column: its name, its kind ("int", "str", "blob") and, for text, its width."""

    def __init__(self, name, kind, width=0):
        self.name = name
        self.kind = kind
        self.width = width


def I(name):
    return Field(name, "int")


def S(name, width):
    return Field(name, "str", width)


def B(name):
    return Field(name, "blob")


def P(name):
    """Provenance column: written for the reader of the file, ignored by the program."""
    return Field(name, "note")


def _escape(text):
    return (text.replace("\\", "\\\\").replace("\t", "\\t")
            .replace("\n", "\\n").replace("\r", "\\r"))


def check_value(table, key, field, value):
    """Fails when the value is not what the program's field can hold."""
    if value is NULL or (field.kind == "note" and isinstance(value, int)):
        return
    where = "%s, key %s, field %s" % (table, key, field.name)
    if field.kind == "int":
        if not isinstance(value, int) or isinstance(value, bool):
            raise DataError("%s: %r is not an integer" % (where, value))
        if not -2**31 <= value < 2**31:
            raise DataError("%s: %d does not fit 32 bits" % (where, value))
        return
    if not isinstance(value, str):
        raise DataError("%s: %r is not text" % (where, value))
    try:
        encoded = value.encode("cp1251")
    except UnicodeEncodeError as e:
        raise DataError("%s: %r has a character outside Windows-1251 (%r)"
                        % (where, value, value[e.start:e.end]))
    if field.kind == "str" and len(encoded) > field.width:
        raise DataError("%s: %r is %d bytes, wider than %d"
                        % (where, value, len(encoded), field.width))


def format_value(value):
    if value is NULL:
        return "\\N"
    if isinstance(value, int):
        return str(value)
    return _escape(value)


def render(table, fields, rows, key_field, comments=()):
    """Returns the file text of a table; rows are dicts by field name."""
    names = [f.name for f in fields]
    lines = ["# " + c if c else "#" for c in comments]
    lines.append("\t".join(names))
    for row in rows:
        unknown = set(row) - set(names)
        if unknown:
            raise DataError("%s, key %s: unknown fields %s"
                            % (table, row.get(key_field), sorted(unknown)))
        values = []
        for f in fields:
            if f.name not in row:
                raise DataError("%s, key %s: no value for %s"
                                % (table, row.get(key_field), f.name))
            check_value(table, row.get(key_field), f, row[f.name])
            values.append(format_value(row[f.name]))
        lines.append("\t".join(values))
    return "\n".join(lines) + "\n"


def write(path, text):
    """Writes only when the content changed, so a rerun leaves the files untouched."""
    data = text.encode("utf-8")
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True
