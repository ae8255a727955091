# The fuzz targets in fuzz/targets/, one name each; shared by the fuzz build and the replay tests.
set(wycenix_fuzz_targets base64 json_text markup offer_document production_order settings_document)
