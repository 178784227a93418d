# Copies the authored text data into the game folder, leaving out what only
# the data generator reads (the manifest and the map layouts).
file(COPY ${SOURCE}/ DESTINATION ${DEST}
     PATTERN "manifest.tsv" EXCLUDE
     PATTERN "grid.txt" EXCLUDE)
