#!/usr/bin/env python3
# Reads an exported workbook (openpyxl) or CSV file (the csv module) back and prints it as
# JSON: what a spreadsheet user would open, read by programs that share no code with ours. A CSV
# file's lines are grouped into one sheet per value of its first column, each headed by the
# header line.
import csv
import json
import sys


def colour(value):
    ok = value is not None and value.type == "rgb" and isinstance(value.rgb, str)
    return "#" + value.rgb[-6:].lower() if ok else None


def workbook(path):
    import openpyxl

    return [{"name": sheet.title, "rows": [[{
        "value": cell.value,
        "format": cell.number_format,
        "fill": colour(cell.fill.fgColor) if cell.fill.fill_type == "solid" else None,
        "font": colour(cell.font.color),
        "bold": bool(cell.font.b),
    } for cell in row] for row in sheet.iter_rows()]} for sheet in openpyxl.load_workbook(path)]


def comma_separated(path):
    with open(path, newline="", encoding="utf-8-sig") as file:
        header, *lines = list(csv.reader(file))
    assert header[0] == "Tab"
    sheets = {}
    for line in lines:
        sheets.setdefault(line[0], [header[1:]]).append(line[1:])
    return [{"name": name, "rows": [[{"value": v} for v in row] for row in rows]}
            for name, rows in sheets.items()]


path = sys.argv[1]
json.dump(workbook(path) if path.endswith(".xlsx") else comma_separated(path), sys.stdout)
