#!/usr/bin/python3
"""Prints the accessible tree of a running program as a screen reader sees it.

usage: atspi_tree.py APPLICATION-NAME

Asks the accessibility bus (AT-SPI, through pyatspi) for the application of
that name and prints, as JSON, each object with its role, name, description,
states, actions, its text if it has any, a table's size and headers, and its
children. Exits with 2 if no such application is there.
"""
import json
import sys

import pyatspi


def table_of(accessible):
    try:
        table = accessible.queryTable()
    except NotImplementedError:
        return None

    def header_names(count, header_at):
        names = []
        for index in range(count):
            header = header_at(index)
            names.append(header.name if header is not None else "")
        return names

    return {
        "rows": table.nRows,
        "columns": table.nColumns,
        "columnHeaders": header_names(table.nColumns, table.getColumnHeader),
        "rowHeaders": header_names(table.nRows, table.getRowHeader),
    }


def node_of(accessible):
    node = {
        "role": accessible.getRoleName(),
        "name": accessible.name or "",
        "description": accessible.description or "",
        "states": sorted(pyatspi.stateToString(state) for state in accessible.getState().getStates()),
        "actions": [],
    }
    try:
        action = accessible.queryAction()
        node["actions"] = [action.getName(index) for index in range(action.nActions)]
    except NotImplementedError:
        pass
    try:
        node["text"] = accessible.queryText().getText(0, -1)
    except NotImplementedError:
        pass
    table = table_of(accessible)
    if table is not None:
        node["table"] = table
    children = (accessible.getChildAtIndex(index) for index in range(accessible.childCount))
    node["children"] = [node_of(child) for child in children if child is not None]
    return node


def main():
    desktop = pyatspi.Registry.getDesktop(0)
    for application in desktop:
        if application is not None and application.name == sys.argv[1]:
            json.dump(node_of(application), sys.stdout)
            return 0
    print("no application named %s on the accessibility bus" % sys.argv[1], file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
