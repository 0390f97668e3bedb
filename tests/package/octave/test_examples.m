% Runs every example under examples/ into a temporary folder and checks the
% pictures it writes (noise_fractal_sum is checked by its own test blocks).
% A module that is not built fails the test. Exits with status 1 at the
% first failed check, 0 when all pass.
1;

function check(condition, what)
  if ~condition
    error('%s', what);
  end
end

[root, work] = picture_test_open('examples');

% example, modules it calls, pictures it writes: name, rows, columns,
% colours, fewest distinct levels, whether it spans black to white
examples = {
  'voronoi_example',    {'cellnoise'},                        {'voronoi', 256, 256, 3, 64, false}
  'fractal_example',    {'gradnoise', 'simplex'},             {'fractal_gradnoise', 256, 256, 1, 64, true
                                                               'fractal_simplex', 256, 256, 1, 64, true
                                                               'fractal_rough', 256, 256, 1, 64, true
                                                               'fractal_smooth', 256, 256, 1, 64, true}
  'dimensions_example', {'gradnoise', 'simplex', 'cellnoise'}, {'noise_2d', 256, 256, 1, 64, true
                                                               'noise_1d', 240, 512, 1, 3, true}
};

err = [];
try
  for e = 1:rows(examples)
    [example, modules, pictures] = examples{e, :};
    missing = modules(cellfun(@(m) exist(m) ~= 3, modules));
    check(isempty(missing), sprintf('%s needs modules that are not built: %s', example, ...
                                    strjoin(missing, ', ')));
    folder = fullfile(work, example);
    mkdir(folder);
    evalc('files = feval(example, folder);');
    files = cellstr(files);
    check(numel(files) == rows(pictures), sprintf('%s returns %d file names', example, numel(files)));
    for p = 1:rows(pictures)
      [name, height, width, colours, levels, full_range] = pictures{p, :};
      file = fullfile(folder, [name '.png']);
      check(strcmp(files{p}, file), sprintf('%s: file %d is %s, not %s', example, p, files{p}, file));
      picture = check_picture(file, height, width, colours, levels);
      check(~full_range || (min(picture(:)) == 0 && max(picture(:)) == 255), ...
            sprintf('%s: %s does not span black to white', example, name));
    end
    printf('test_examples: %s checked\n', example);
  end

  % Voronoi cells, judged by the ids alone: a pixel whose 5 x 5 neighbourhood
  % lies in one cell is at least 0.15 units (1.6 pixels) from every border
  % and has the colour its id gives; a pixel beside another cell is dark.
  picture = double(imread(fullfile(work, 'voronoi_example', 'voronoi.png')));
  [X, Y] = meshgrid((0:255) * (24 / 256));
  [~, ID] = cellnoise(1, X, Y);
  same = true(252);
  beside = false(256);
  for di = -2:2
    for dj = -2:2
      same &= ID(3 + di:254 + di, 3 + dj:254 + dj) == ID(3:254, 3:254);
    end
  end
  beside(:, 1:255) |= ID(:, 1:255) ~= ID(:, 2:256);
  beside(1:255, :) |= ID(1:255, :) ~= ID(2:256, :);
  for c = 1:3
    expected = round(255 * (0.35 + 0.65 * mod(floor(ID / 256 ^ (c - 1)), 256) / 255));
    channel = picture(:, :, c);
    inner_channel = channel(3:254, 3:254);
    inner_expected = expected(3:254, 3:254);
    check(isequal(inner_channel(same), inner_expected(same)), ...
          'voronoi: a pixel far from every border is darkened or not its cell''s colour');
    check(all(channel(beside) <= 0.65 * expected(beside) + 1), ...
          'voronoi: a pixel beside another cell is not dark');
  end
catch err
end
exit(picture_test_close('test_examples', work, err));
