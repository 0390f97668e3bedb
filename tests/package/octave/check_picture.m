% picture = check_picture(file, height, width, colours, levels)
% Reads the PNG FILE and stops with an error naming it unless it is an
% 8-bit picture of HEIGHT x WIDTH pixels with COLOURS channels (any number
% where COLOURS is empty) and at least LEVELS distinct values (not nearly
% flat). Gives the picture.
function picture = check_picture(file, height, width, colours, levels)
  [~, name] = fileparts(file);
  if exist(file, 'file') ~= 2
    error('%s was not written', file);
  end
  picture = imread(file);
  if size(picture, 1) ~= height || size(picture, 2) ~= width || ...
     (~isempty(colours) && size(picture, 3) ~= colours)
    error('%s has size %s, not %d x %d x %s', name, mat2str(size(picture)), height, width, ...
          mat2str(colours));
  end
  if ~strcmp(class(picture), 'uint8')
    error('%s is not 8-bit', name);
  end
  if numel(unique(picture(:))) < levels
    error('%s is nearly flat', name);
  end
end
