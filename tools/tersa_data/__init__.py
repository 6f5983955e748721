"""Builders of the program's reference tables (see tools/build_data.py)."""
